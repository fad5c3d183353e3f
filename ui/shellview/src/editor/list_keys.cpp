// Enter, Backspace and Delete around list lines and separator lines of the body editor, and the
// spacing refresh after them.
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "editor/list_lines.h"
#include "emoji/emoji_images.h"
#include "shellview/main_ui.h"

#include <glyphrun/positions.h>
#include <glyphrun/unicode_space.h>

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace shellview {
namespace {

bool is_blank(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        if (!glyphrun::is_unicode_space(glyphrun::next_code_point(text, i)))
            return false;
    }
    return true;
}

} // namespace

bool MainUI::_separator_key(QKeyEvent *event)
{
    QTextCursor cursor = bodyField->textCursor();
    const QTextBlock block = cursor.block();
    const bool on_rule = is_separator_block(block);
    const int key = event->key();

    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !cursor.hasSelection()) {
        const QTextBlock above = block.previous();
        const bool below_rule =
            key == Qt::Key_Backspace && cursor.atBlockStart() && above.isValid() && is_separator_block(above);
        if (!on_rule && !below_rule)
            return false;
        _one_undo_step([&] {
            if (on_rule) {
                // The rule goes; the line stays, empty, where it was.
                set_separator(cursor, false);
            } else {
                // The rule line and its line break go; the cursor's line moves up into its place.
                QTextCursor rule(above);
                set_separator(rule, false);
                rule.setPosition(block.position(), QTextCursor::KeepAnchor);
                rule.removeSelectedText();
            }
            _respace_near(bodyField->textCursor().position());
        });
        return true;
    }

    return false;
}

bool MainUI::_continue_list()
{
    QTextCursor cursor = bodyField->textCursor();
    const QString line = cursor.block().text();
    qsizetype prefix = 0;
    QString new_prefix;
    if (detail::is_bullet_line(line)) {
        prefix = detail::BULLET_PREFIX.size();
        new_prefix = detail::BULLET_PREFIX.toString();
    } else if (detail::loose_number_prefix(line) > 0) {
        const std::optional<detail::ListNumber> number = detail::continued_number(line);
        if (!number)
            return false;
        prefix = number->prefix;
        new_prefix = QString::number(number->value + 1).append(detail::NUMBER_END);
    } else {
        return false;
    }
    const QStringView bare = QStringView(line).sliced(prefix);

    if (is_blank(bare)) {
        // Enter on an empty item ends the list: the prefix goes and no new line is made.
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        // Split inside the prefix, the marker would be cut in two ("• • one", "2. . one"): the
        // line splits after it, leaving an empty item above.
        if (!cursor.hasSelection() && cursor.positionInBlock() < prefix)
            cursor.setPosition(cursor.block().position() + int(prefix));
        cursor.insertText(u'\n' + new_prefix);
    }
    bodyField->setTextCursor(cursor);
    return true;
}

void MainUI::_insert_block_preserving_format()
{
    // The editor forgets the typing format on a second empty line in a row; a line opened right
    // after an emoji picture types ordinary text.
    QTextCursor cursor = bodyField->textCursor();
    const QTextCharFormat fmt = text_format(cursor.charFormat());
    cursor.insertBlock();
    cursor.setCharFormat(fmt);
    bodyField->setTextCursor(cursor);
}

bool MainUI::_may_unlist_line(int key)
{
    const QTextCursor cursor = bodyField->textCursor();
    if (cursor.hasSelection())
        return true;
    const qsizetype prefix = glyphrun::list_marker(cursor.block().text()).length;
    const int pos = cursor.positionInBlock();
    if (key == Qt::Key_Backspace)
        return pos <= prefix; // at a line start Backspace joins two lines
    return pos < prefix || cursor.atBlockEnd();
}

void MainUI::_respace_near(int start, std::optional<int> end)
{
    // The line above is included: its gap below depends on whether the next line is a list line.
    QTextDocument *doc = bodyField->document();
    const QTextBlock block = doc->findBlock(std::min(start, std::max(doc->characterCount() - 1, 0)));
    const QTextBlock above = block.previous();
    apply_paragraph_spacing(doc, above.isValid() ? above.position() : block.position(), end.value_or(start));
}

} // namespace shellview
