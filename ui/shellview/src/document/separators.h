#pragma once
// Separator lines of the body editor: a block whose format carries Qt's trailing horizontal
// ruler (a full-width rule); the stored body writes it as SEPARATOR_LINE.

#include "shellview/shellview_export.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace shellview {

// True when the block's format carries the rule, whatever text the block holds.
SHELLVIEW_TEST_EXPORT bool is_separator_block(const QTextBlock &block);
// Turns the cursor's block into a rule, or back into a normal line; nothing else changes.
SHELLVIEW_TEST_EXPORT void set_separator(QTextCursor &cursor, bool on);
// Moves a cursor standing on a separator to the empty normal line right below it, opening one
// when the next block holds text, is a separator or is missing.
SHELLVIEW_TEST_EXPORT void step_off_separator(QTextCursor &cursor);
// True when the cursor's selection ends on a separator, whichever way it was made.
SHELLVIEW_TEST_EXPORT bool selection_ends_on_separator(const QTextCursor &cursor);
// Removes a selection that ends on a separator, the rule with it, so that what replaces the
// selection goes on a normal line; false, with nothing changed, for any other cursor.
SHELLVIEW_TEST_EXPORT bool remove_selection_onto_separator(QTextCursor &cursor);
// Moves a cursor about to put text in where the text sits on no rule: over a selection that ends
// on a separator, made either way (Select All over a body whose last line is one), in place of
// the selection and the rule; else standing on a separator, to the line below it
// (step_off_separator). False, with nothing changed, when the text would sit on no rule.
SHELLVIEW_TEST_EXPORT bool move_off_separator(QTextCursor &cursor);
// Turns the separator lines among blocks first..last (inclusive; to the end when absent) into
// empty separator blocks: lines of three or more U+2500, and with typed also hand-typed rules
// ("---", "___", "===", ...).
SHELLVIEW_TEST_EXPORT void convert_separator_lines(QTextDocument *doc, int first = 0,
                                                   std::optional<int> last = std::nullopt, bool typed = false);

} // namespace shellview
