#include "inserter.h"

#include <glyphrun/clipboard_html.h>
#include <glyphrun/codec.h>
#include <glyphrun/links.h>
#include <glyphrun/positions.h>

#include <QStringList>

namespace hotkeys {

ClipboardFlavours clipboard_flavours(const glyphrun::SnippetBody &body, const ClipboardOptions &options)
{
    ClipboardFlavours flavours;
    const bool has_links = !body.link_runs.isEmpty();
    // Decoded once, for the HTML and for the link addresses in the plain text.
    const glyphrun::Decoded decoded =
        options.plain_only && !has_links ? glyphrun::Decoded{} : glyphrun::decode_runs(body.encoded_text);
    if (!options.plain_only) {
        glyphrun::HtmlOptions html;
        html.line_breaks_only = options.line_breaks_only;
        html.para_runs = body.para_runs;
        html.word_html = options.word_html;
        flavours.html = glyphrun::build_html_for_clipboard(decoded.plain, decoded.style_runs, body.font_runs,
                                                           body.size_runs, body.link_runs, html);
    }
    // The plain flavour keeps the styled letters, so plain-text targets still show bold and italic.
    const QString with_urls = has_links
        ? glyphrun::inline_link_urls(body.encoded_text, decoded.plain, body.link_runs, true)
        : body.encoded_text;
    flavours.text = glyphrun::pad_formatted_line_ends(glyphrun::plain_line_breaks(with_urls));
    if (options.plain_only) {
        // Plain-text targets drop empty lines; a no-break space keeps them.
        QStringList lines = flavours.text.split(u'\n');
        for (QString &line : lines)
            if (line.isEmpty())
                line = QChar(0x00A0);
        flavours.text = lines.join(u'\n');
    }
    return flavours;
}

} // namespace hotkeys
