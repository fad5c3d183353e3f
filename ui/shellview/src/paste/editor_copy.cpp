#include "paste/editor_copy.h"

#include "common/constants.h"
#include "document/document_encoding.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"

#include <glyphrun/clipboard_html.h>
#include <glyphrun/codec.h>
#include <glyphrun/links.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>

#include <QJsonArray>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace shellview {

QMimeData *selection_mime_data(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return nullptr;
    QTextDocument scratch;
    QTextCursor(&scratch).insertFragment(cursor.selection());

    // The fragment starts inside the first block: its separator mark and spacing come along
    // only when set here.
    const QTextBlock first = cursor.document()->findBlock(cursor.selectionStart());
    QTextCursor start(&scratch);
    if (is_separator_block(first))
        set_separator(start, true);
    const std::optional<glyphrun::ParaSpec> spec = block_para_spec(first);
    set_para_spec(start, spec ? QJsonValue(*spec) : QJsonValue());

    const EncodedDocument encoded = encode_document_full(&scratch);
    const glyphrun::Decoded decoded = glyphrun::decode_runs(encoded.text);
    const QJsonArray link_runs = glyphrun::stored_runs(encoded.link_runs);

    glyphrun::HtmlOptions options;
    options.default_font = DEFAULT_BODY_FONT;
    options.default_size = DEFAULT_BODY_SIZE;
    options.para_runs = glyphrun::stored_runs(encoded.para_runs);
    auto *md = new QMimeData;
    // Marked as the insertion marks it, so Windows' HTML format takes the head as context.
    md->setHtml(glyphrun::with_fragment_markers(
        glyphrun::build_html_for_clipboard(decoded.plain, decoded.style_runs, glyphrun::stored_runs(encoded.font_runs),
                                           glyphrun::stored_runs(encoded.size_runs), link_runs, options)));

    const QString text = link_runs.isEmpty() ? encoded.text : glyphrun::inline_link_urls(encoded.text, link_runs);
    // An underlined Shift+Enter carries its underline mark; left at the start of the next line it
    // shows as a stray "_" in plain-text programs, as it would after an expansion.
    md->setText(glyphrun::pad_formatted_line_ends(glyphrun::plain_line_breaks(text)));
    return md;
}

} // namespace shellview
