#include "document/separators.h"

#include <QTextBlockFormat>
#include <QTextLength>
#include <glyphrun/separators.h>

#include "common/constants.h"

namespace shellview {

bool is_separator_block(const QTextBlock &block) { return block.blockFormat().hasProperty(detail::HR_PROP); }

void set_separator(QTextCursor &cursor, bool on)
{
    QTextBlockFormat fmt = cursor.blockFormat();
    if (on)
        fmt.setProperty(detail::HR_PROP, QTextLength(QTextLength::PercentageLength, 100));
    else
        fmt.clearProperty(detail::HR_PROP);
    cursor.setBlockFormat(fmt);
}

void step_off_separator(QTextCursor &cursor)
{
    // A font or size chosen on the rule is the cursor's typing format, which a move forgets:
    // it goes along to the line below, where what is put in lands.
    QTextCursor unchosen(cursor.document());
    unchosen.setPosition(cursor.position());
    const QTextCharFormat typing = cursor.charFormat();
    const bool chosen = !cursor.hasSelection() && typing != unchosen.charFormat();
    const QTextBlock below = cursor.block().next();
    if (below.isValid() && below.text().isEmpty() && !is_separator_block(below)) {
        cursor.setPosition(below.position());
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock(); // takes the separator's block format, rule included
        set_separator(cursor, false);
    }
    if (chosen)
        cursor.setCharFormat(typing);
}

bool selection_ends_on_separator(const QTextCursor &cursor)
{
    return cursor.hasSelection() && is_separator_block(cursor.document()->findBlock(cursor.selectionEnd()));
}

bool remove_selection_onto_separator(QTextCursor &cursor)
{
    if (!selection_ends_on_separator(cursor))
        return false;
    // Qt keeps the rule's block when the selection empties the line before it.
    cursor.removeSelectedText();
    if (is_separator_block(cursor.block()))
        set_separator(cursor, false);
    return true;
}

bool move_off_separator(QTextCursor &cursor)
{
    // A selection first: stepping off the rule would drop it, and what was to replace it would
    // go in below the text it was to replace.
    if (remove_selection_onto_separator(cursor))
        return true;
    if (!is_separator_block(cursor.block()))
        return false;
    step_off_separator(cursor);
    return true;
}

void convert_separator_lines(QTextDocument *doc, int first, std::optional<int> last, bool typed)
{
    for (QTextBlock block = doc->findBlockByNumber(first); block.isValid() && (!last || block.blockNumber() <= *last);
         block = block.next()) {
        if (is_separator_block(block))
            continue;
        const QString text = block.text();
        if (!glyphrun::is_separator_line(text) && !(typed && glyphrun::looks_like_typed_separator(text)))
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        set_separator(cursor, true);
    }
}

} // namespace shellview
