#include "editor/editor_state.h"

#include <QScopeGuard>
#include <QTextDocument>

#include <algorithm>

namespace shellview::detail {
namespace {

int last_position(const QTextDocument *doc)
{
    return std::max(doc->characterCount() - 1, 0);
}

} // namespace

EditorState::EditorState(QTextEdit *editor, QObject *parent) : QObject(parent), editor_(editor)
{
    connect(editor->document(), &QTextDocument::contentsChange, this, &EditorState::record_change);
}

void EditorState::record_change(int position, int removed, int added)
{
    QTextDocument *doc = editor_->document();
    // A format change reports as many characters removed as added, and empties nothing.
    if (!doc->isEmpty())
        emptied_ = false;
    else if (removed > added)
        emptied_ = true;
    if (ignoring_)
        return;
    const int last = last_position(doc);
    const int first_changed = std::clamp(position, 0, last);
    const int last_changed = std::clamp(position + added, 0, last);
    if (changed_first_.isNull()) {
        // Text inserted right at either end belongs to the range as well.
        changed_first_ = QTextCursor(doc);
        changed_first_.setKeepPositionOnInsert(true);
        changed_first_.setPosition(first_changed);
        changed_last_ = QTextCursor(doc);
        changed_last_.setPosition(last_changed);
        return;
    }
    if (first_changed < changed_first_.position())
        changed_first_.setPosition(first_changed);
    if (last_changed > changed_last_.position())
        changed_last_.setPosition(last_changed);
}

std::optional<std::pair<int, int>> EditorState::take_changed_range()
{
    if (changed_first_.isNull())
        return std::nullopt;
    const std::pair range{changed_first_.position(), changed_last_.position()};
    changed_first_ = QTextCursor();
    changed_last_ = QTextCursor();
    return range;
}

void EditorState::mark_all_changed()
{
    record_change(0, 0, last_position(editor_->document()));
}

EditorState::IgnoredChanges EditorState::ignore_changes()
{
    return IgnoredChanges(ignoring_);
}

void EditorState::undo_redo(bool redo)
{
    undo_redo_running_ = true;
    const auto done = qScopeGuard([this] { undo_redo_running_ = false; });
    typing_.reset();

    // The editor puts the caret at the end of what the step changed. When the step only changed
    // formats (bold, a size) where the caret or selection stood, they stay as they were, so that
    // the toolbar goes on showing the text the user is in, as the step left it, rather than the
    // character after that stretch.
    QTextDocument *doc = editor_->document();
    const int anchor = editor_->textCursor().anchor();
    const int caret = editor_->textCursor().position();
    const QString text_before = doc->toRawText();
    int first = -1, last = -1;
    bool formats_only = true;
    const QMetaObject::Connection watch =
        connect(doc, &QTextDocument::contentsChange, this, [&](int position, int removed, int added) {
            formats_only = formats_only && removed == added;
            first = first < 0 ? position : std::min(first, position);
            last = std::max(last, position + added);
        });
    if (redo)
        editor_->redo();
    else
        editor_->undo();
    disconnect(watch);

    const bool touched = first >= 0 && std::min(anchor, caret) <= last && std::max(anchor, caret) >= first;
    if (!formats_only || !touched || doc->toRawText() != text_before)
        return;
    QTextCursor kept(doc);
    kept.setPosition(anchor);
    kept.setPosition(caret, QTextCursor::KeepAnchor);
    editor_->setTextCursor(kept);
}

bool EditorState::replaying_history() const
{
    return undo_redo_running_ || editor_->document()->isRedoAvailable();
}

bool EditorState::continues_typing(TypingKind kind) const
{
    // After an undo the step before is an older one, which typing must never join.
    const QTextCursor caret = editor_->textCursor();
    return typing_ && typing_->kind == kind && !caret.hasSelection() && caret.position() == typing_->caret
        && editor_->document()->revision() == typing_->revision && !editor_->document()->isRedoAvailable();
}

void EditorState::typed(TypingKind kind)
{
    typing_ = Typing{kind, editor_->textCursor().position(), editor_->document()->revision()};
}

} // namespace shellview::detail
