// The body editor's event filter: toolbar refresh after releases, Ctrl+click on links, undo and
// redo, one undo step for every key edit, and input-method text kept off separator lines.
#include "document/point_sizes.h"
#include "document/separators.h"
#include "editor/editor_state.h"
#include "editor/links.h"
#include "editor/typed_text.h"
#include "editor/undo_step.h"
#include "shellview/main_ui.h"

#include <glyphrun/separators.h>

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace shellview {
namespace {

// The editor's own key and input-method handling, called from the filter around the edits that
// wrap it.
struct EditorKeys : QTextEdit {
    using QTextEdit::inputMethodEvent;
    using QTextEdit::keyPressEvent;
};

void editor_key_press(QTextEdit *editor, QKeyEvent *event)
{
    (editor->*&EditorKeys::keyPressEvent)(event);
}

// Text from an input method (dead keys, Chinese or Japanese input, the system's emoji panel)
// goes where typed text goes: off a separator line, to the line below it, or in place of a
// selection that ends on one, rule included, in one undo step with the move. A composition
// moves there as it starts, so it never shows on the rule either.
bool input_method_off_separator(QTextEdit *editor, QInputMethodEvent *event)
{
    QTextCursor cursor = editor->textCursor();
    const bool on_rule = is_separator_block(cursor.block());
    if ((!on_rule && !selection_ends_on_separator(cursor))
        || (event->commitString().isEmpty() && event->preeditString().isEmpty()))
        return false;
    const detail::UndoStep step(editor, false);
    move_off_separator(cursor);
    editor->setTextCursor(cursor);
    (editor->*&EditorKeys::inputMethodEvent)(event);
    return true;
}

// The link under a click: the anchor of the character there, else a bare address around the
// position (its end included, so a click right after the last character counts).
bool open_link_at(QTextEdit *editor, QPoint pos)
{
    const QTextCursor cursor = editor->cursorForPosition(pos);
    if (const QString href = cursor.charFormat().anchorHref(); !href.isEmpty()) {
        detail::open_web_link(href);
        return true;
    }
    const int at = cursor.positionInBlock();
    for (const detail::AddressMatch &match : detail::address_matches(cursor.block().text())) {
        if (match.start <= at && at <= match.end) {
            detail::open_web_link(href_for_match(match.text));
            return true;
        }
    }
    return false;
}

std::optional<detail::EditorState::TypingKind> typing_kind(const QKeyEvent *event)
{
    using Kind = detail::EditorState::TypingKind;
    if (event->key() == Qt::Key_Backspace)
        return Kind::Backspace;
    if (event->key() == Qt::Key_Delete)
        return Kind::Delete;
    if (detail::editor_types_text(event)) // all text typed, and what else the editor puts in
        return Kind::Insert;
    return std::nullopt;
}

bool is_enter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Shift+Tab, which the editor leaves alone: let through, it would go on to the window, which
// moves the focus out of the body, so the next keys typed would be lost or press a button.
bool is_back_tab(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backtab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// What the editor puts in next sits on no rule: a soft line break on a separator line goes to
// the line below it, as typed text does, and what replaces a selection made up from a rule goes
// on a normal line, the rule going with the selection, as in a paste (Qt keeps the rule's block
// when the selection empties the line before it, and the first typed character sat on the rule).
void move_editor_off_separator(QTextEdit *editor)
{
    QTextCursor cursor = editor->textCursor();
    if (move_off_separator(cursor))
        editor->setTextCursor(cursor);
}

} // namespace

void MainUI::_one_undo_step(const std::function<void()> &edit)
{
    const detail::UndoStep step(bodyField, false);
    edit();
}

bool MainUI::eventFilter(QObject *obj, QEvent *event)
{
    if (!bodyField || (obj != bodyField && obj != bodyField->viewport()))
        return QMainWindow::eventFilter(obj, event);

    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        QTimer::singleShot(0, this, &MainUI::_sync_toolbar);
        return editor_state_->opened_link(static_cast<QMouseEvent *>(event)->button());
    case QEvent::KeyRelease: QTimer::singleShot(0, this, &MainUI::_sync_toolbar); return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
        // The second press of a double click belongs to the first, which opened the link.
        const bool taken = event->type() == QEvent::MouseButtonPress
            ? ctrl && open_link_at(bodyField, mouse->position().toPoint())
            : ctrl && editor_state_->opened_link(mouse->button());
        editor_state_->pressed(mouse->button(), taken);
        return taken;
    }
    case QEvent::ContextMenu:
        // The menu a right button's click asks for, as it is pressed or let go, is that click's.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse
            && editor_state_->opened_link(Qt::RightButton);
    case QEvent::KeyPress:
        if (obj == bodyField)
            return on_body_key(static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::InputMethod: {
        if (obj != bodyField)
            return false;
        auto *input = static_cast<QInputMethodEvent *>(event);
        if (!input->commitString().isEmpty())
            detail::keep_typing_out_of_links(bodyField);
        return input_method_off_separator(bodyField, input);
    }
    default: return QMainWindow::eventFilter(obj, event);
    }
}

bool MainUI::on_body_key(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        editor_state_->undo_redo(event->matches(QKeySequence::Redo));
        return true;
    }

    const std::optional<detail::EditorState::TypingKind> typing = typing_kind(event);
    if (typing == detail::EditorState::TypingKind::Insert) {
        // Typed text joins the typing before it in one undo step, and so does the link pass
        // that follows it (the pass can join only a step, never the editor's bare insertion);
        // text typed on a separator line goes to the line below it, and over a selection that
        // ends on one, in place of the selection and the rule.
        {
            const detail::UndoStep step(bodyField, editor_state_->continues_typing(*typing));
            move_editor_off_separator(bodyField);
            detail::keep_typing_out_of_links(bodyField);
            editor_key_press(bodyField, event);
        }
        editor_state_->typed(*typing);
        return true;
    }
    if (_separator_key(event) || is_back_tab(event))
        return true;

    if (is_enter(event) && (event->modifiers() & Qt::ShiftModifier)) {
        // The editor's own soft line break, made inside an undo step: the editor inserts it
        // outside any, and the link pass can only join a step, so one Ctrl+Z would otherwise
        // take back the links it changed and leave the break. On a rule it goes to the line
        // below, where the next typed text goes.
        {
            const detail::UndoStep step(bodyField, false);
            move_editor_off_separator(bodyField);
            editor_key_press(bodyField, event);
        }
        return true;
    }
    if (is_enter(event)) {
        _one_undo_step([this] {
            QTextCursor cursor = bodyField->textCursor();
            if (!cursor.hasSelection() && cursor.atBlockEnd() && !is_separator_block(cursor.block())
                && glyphrun::looks_like_typed_separator(cursor.block().text())) {
                cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                set_separator(cursor, true);
                cursor.insertBlock();
                bodyField->setTextCursor(cursor);
            } else if (!_continue_list()) {
                _insert_block_preserving_format();
            }
            // A new line takes the block format of the line it was split from, rule included.
            cursor = bodyField->textCursor();
            if (is_separator_block(cursor.block()))
                set_separator(cursor, false);
            _respace_near(cursor.position());
        });
        return true;
    }

    if (typing && _may_unlist_line(event->key())) {
        _one_undo_step([this, event] {
            editor_key_press(bodyField, event);
            _respace_near(bodyField->textCursor().position());
        });
        return true;
    }
    if (typing) {
        // Ordinary deletions merge into one undo step, as the editor's own do.
        {
            const detail::UndoStep step(bodyField, editor_state_->continues_typing(*typing));
            editor_key_press(bodyField, event);
        }
        editor_state_->typed(*typing);
        return true;
    }
    return false;
}

} // namespace shellview
