/*
 * Builds a readable plain text of the body editor: blocks joined by line feeds, emoji pictures as
 * their characters, a SEPARATOR_LINE after each separator block.
 */
#include "shellview/body_text.h"

#include "document/document_encoding.h"
#include "document/separators.h"

#include <glyphrun/separators.h>

#include <QTextBlock>
#include <QTextDocument>

namespace shellview {

QString readable_body_text(const QTextEdit *body_field)
{
    const QTextDocument *doc = body_field->document();
    QString text;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin())
            text += u'\n';
        text += text_with_emoji(block);
        // A separator block that has text of its own puts the separator on the next line.
        if (is_separator_block(block)) {
            if (!block.text().isEmpty())
                text += u'\n';
            text += glyphrun::SEPARATOR_LINE;
        }
    }
    // Soft breaks become line feeds and no-break spaces plain spaces.
    for (QChar &c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return text;
}

} // namespace shellview
