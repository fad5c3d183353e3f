#include "editor/url_highlighter.h"

#include "editor/links.h"

#include <QColor>

namespace shellview {

UrlHighlighter::UrlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    fmt_.setForeground(QColor(QStringLiteral("#9B8FFF")));
    fmt_.setFontUnderline(true);
}

void UrlHighlighter::highlightBlock(const QString &text)
{
    // The same addresses that the link pass links, so an emoji picture right after one is not
    // painted as part of it. Offsets and setFormat both count UTF-16 units of the block.
    for (const detail::AddressMatch &match : detail::address_matches(text))
        setFormat(int(match.start), int(match.end - match.start), fmt_);
}

} // namespace shellview
