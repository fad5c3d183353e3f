#pragma once
// What the body editor's behaviour remembers between events: the stretch of the document that
// changed since the last link pass, the typing that one undo step still takes in, whether an
// undo or redo is running, whether the body has just been emptied, and the mouse buttons whose
// last press opened a link.

#include <QObject>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>
#include <utility>

namespace shellview::detail {

class EditorState : public QObject {
    Q_OBJECT

public:
    EditorState(QTextEdit *editor, QObject *parent);

    // Document positions (first, last) that changed since the range was last taken; the link
    // pass only needs to look at the blocks holding them. Changes made while ignore_changes()
    // is alive are the pass's own and are not recorded.
    std::optional<std::pair<int, int>> take_changed_range();
    void mark_all_changed();
    class IgnoredChanges;
    [[nodiscard]] IgnoredChanges ignore_changes();

    // Undo and redo of the editor with the link pass held off, so that it never makes a change
    // of its own (which would clear the redo steps) while history is replayed.
    void undo_redo(bool redo);
    // True while an undo or redo runs, and also after one for as long as a redo step is left:
    // the editor's context menu and the host undo without going through undo_redo, and any
    // change made then would drop the redo steps. An edit of the user's drops them first.
    bool replaying_history() const;

    // True once the body has lost its last character, and at the start: the typing format left
    // then is not one the user chose on the empty body.
    bool take_emptied() { return std::exchange(emptied_, false); }

    // Keys typed one after another in the same place make one undo step, as the editor's own
    // typing does: the kind of key, and where the caret stood after it.
    enum class TypingKind { Insert, Backspace, Delete };
    bool continues_typing(TypingKind kind) const;
    void typed(TypingKind kind);

    // A Ctrl+click that opened a link is taken whole: its release, a second press making it a
    // double click and the menu a right button asks for must not reach the editor either, which
    // would act on a click it never saw (X pastes its selection where a middle button is let go).
    // Every press of a button starts over.
    void pressed(Qt::MouseButton button, bool opened_link) { link_clicks_.setFlag(button, opened_link); }
    bool opened_link(Qt::MouseButton button) const { return link_clicks_.testFlag(button); }

private:
    void record_change(int position, int removed, int added);

    QTextEdit *editor_;
    QTextCursor changed_first_;
    QTextCursor changed_last_;
    bool ignoring_ = false;
    bool undo_redo_running_ = false;
    bool emptied_ = true;
    Qt::MouseButtons link_clicks_;
    struct Typing {
        TypingKind kind;
        int caret;
        int revision;
    };
    std::optional<Typing> typing_;
};

class EditorState::IgnoredChanges {
public:
    explicit IgnoredChanges(bool &flag) : flag_(flag), before_(std::exchange(flag, true)) {}
    ~IgnoredChanges() { flag_ = before_; }
    IgnoredChanges(const IgnoredChanges &) = delete;
    IgnoredChanges &operator=(const IgnoredChanges &) = delete;

private:
    bool &flag_;
    bool before_;
};

} // namespace shellview::detail
