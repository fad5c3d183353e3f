// The editor column's wiring: toolbar commands, the body editor's signals, the link
// highlighter, the event filter and the window's two shortcuts.
#include "editor/editor_state.h"
#include "editor/smart_paste_text_edit.h"
#include "editor/url_highlighter.h"
#include "shellview/main_ui.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace shellview {

void MainUI::_connect_editor_extras()
{
    // The profile push button, not its wrapper, is what the host wires and the Tab ring takes.
    btnProfile = _profileBtn;
    editor_state_ = new detail::EditorState(bodyField, this);

    // Commands listen to clicks only, so the toolbar refresh setting a toggle runs none.
    connect(_tbBold, &QPushButton::clicked, this, [this] { _fmt(CharStyle::Bold); });
    connect(_tbItalic, &QPushButton::clicked, this, [this] { _fmt(CharStyle::Italic); });
    connect(_tbUnder, &QPushButton::clicked, this, [this] { _fmt(CharStyle::Underline); });
    connect(_tbBullet, &QPushButton::clicked, this, [this] { _fmt_list(ListKind::Bullet); });
    connect(_tbNum, &QPushButton::clicked, this, [this] { _fmt_list(ListKind::Number); });
    connect(_tbSizeMinus, &QPushButton::clicked, this, [this] { _step_size(-1); });
    connect(_tbSizePlus, &QPushButton::clicked, this, [this] { _step_size(1); });
    connect(_tbEmoji, &QPushButton::clicked, this, &MainUI::_fmt_emoji);
    connect(_tbUndo, &QPushButton::clicked, editor_state_, [this] { editor_state_->undo_redo(false); });
    connect(_tbRedo, &QPushButton::clicked, editor_state_, [this] { editor_state_->undo_redo(true); });
    if (auto *smart = qobject_cast<SmartPasteTextEdit *>(bodyField))
        connect(smart, &SmartPasteTextEdit::history_step_requested, editor_state_, &detail::EditorState::undo_redo);
    connect(bodyField, &QTextEdit::cursorPositionChanged, this, &MainUI::_sync_toolbar);
    // In this order: the counters, then the links, then the toolbar, which so shows the links.
    connect(bodyField, &QTextEdit::textChanged, this, &MainUI::_update_counts);
    connect(bodyField, &QTextEdit::textChanged, this, &MainUI::_linkify_urls);
    connect(bodyField, &QTextEdit::textChanged, this, &MainUI::_sync_toolbar);
    connect(bodyField, &QTextEdit::selectionChanged, this, &MainUI::_sync_toolbar);
    // An undo or redo, from whichever road, puts the editor's caret back only after the text
    // change was reported, and says nothing when the caret ends where it stood and only a
    // selection goes: the toolbar looks again once the step is done. The last redo step has
    // no redo step left while it reports, and says so when it ends.
    const auto look_again = [this] { QTimer::singleShot(0, this, &MainUI::_sync_toolbar); };
    connect(bodyField, &QTextEdit::textChanged, this, [this, look_again] {
        if (editor_state_->replaying_history())
            look_again();
    });
    connect(bodyField->document(), &QTextDocument::redoAvailable, this, look_again);
    connect(_tbAI, &QPushButton::clicked, this, [this] { _open_musedeck(); });

    _url_highlighter = new UrlHighlighter(bodyField->document());

    // Keys reach the editor, mouse presses and releases its viewport.
    bodyField->installEventFilter(this);
    bodyField->viewport()->installEventFilter(this);

    // Window shortcuts: they work whichever of the window's widgets has the focus.
    auto *find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), this);
    connect(find, &QShortcut::activated, filterBar, [this] { filterBar->setFocus(); });
    auto *save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    connect(save, &QShortcut::activated, this, [this] { save_snippet(); });
}

} // namespace shellview
