#include "editor/url_highlighter.h"

#include "common/patterns.h"

#include <QColor>

namespace shellview {

UrlHighlighter::UrlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    fmt_.setForeground(QColor(QStringLiteral("#9B8FFF")));
    fmt_.setFontUnderline(true);
}

void UrlHighlighter::highlightBlock(const QString &text)
{
    // Match offsets and setFormat both count UTF-16 units of the block, so they agree also
    // after characters above U+FFFF.
    auto it = detail::URL_RE.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), fmt_);
    }
}

} // namespace shellview
