#include "editor/url_highlighter.h"

#include "editor/links.h"

#include <QColor>
#include <QTextBlock>
#include <QTextLayout>

namespace shellview {
namespace {

// Qt drops a block's shaped text after every paint and shapes the whole paragraph again for
// the next one, the caret's blink included; past this length, with its links, that kept a
// shown body busy while nothing happened, and a large paste froze the window.
constexpr int LONG_BLOCK_LENGTH = 2000;

} // namespace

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
    // The shaped text of a long block is kept until the block changes.
    if (text.size() > LONG_BLOCK_LENGTH)
        currentBlock().layout()->setCacheEnabled(true);
}

} // namespace shellview
