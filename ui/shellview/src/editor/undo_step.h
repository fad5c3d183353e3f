#pragma once
// One undo step around an edit of the body editor that leaves the view where it was: while the
// edit block is open the editor does not lay the text out again, so a cursor moved inside it
// scrolls the view to a stale place until the block is closed. The block is opened at the
// caret, where undoing the step puts the caret back (a cursor at the document start would take
// the caret and the view to the top).

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace shellview::detail {

class UndoStep {
public:
    // join: the edit becomes part of the document's last undo step instead of a new one.
    UndoStep(QTextEdit *editor, bool join)
        : editor_(editor), scroll_(editor->verticalScrollBar()), before_(scroll_->value()), edit_(editor->textCursor())
    {
        if (join)
            edit_.joinPreviousEditBlock();
        else
            edit_.beginEditBlock();
    }

    // Closing the block emits the document's change signals; only then is the layout fresh
    // enough to scroll just as far as the cursor needs.
    ~UndoStep()
    {
        edit_.endEditBlock();
        scroll_->setValue(before_);
        editor_->ensureCursorVisible();
    }

    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    QTextEdit *editor_;
    QScrollBar *scroll_;
    int before_;
    QTextCursor edit_;
};

} // namespace shellview::detail
