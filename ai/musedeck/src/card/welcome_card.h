#pragma once
// The welcome card at the top of the conversation: four focus tabs, the active tab's quick-action
// rows, the translation picker and, on the Librarian tab, the Librarian's review of the snippet
// body with its preview panel. A running request cannot be stopped, so every abandoned Librarian
// request is left behind by raising the generation it noted when it started.

#include "common/labels.h"
#include "librarian/librarian_preview.h"
#include "musedeck/musedeck_export.h"

#include <prompts/prompts.h>

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace musedeck {

class ActionRow;

using TextCallback = std::function<void(const QString &)>;
// Starts one Librarian request and returns true, or returns false at once when none can start
// now; on_done gets the answer without its <editor> tags, on_error the failure text.
using SendPrompt = std::function<bool(const QString &prompt, TextCallback on_done, TextCallback on_error)>;

// What the card asks of its window; any of them may be empty.
struct CardCallbacks {
    std::function<QString()> get_editor_text;
    TextCallback apply_to_editor;
    SendPrompt send_prompt;
    std::function<void()> clear_input;
    TextCallback set_placeholder;
    // Scrolls the conversation so the widget's top sits at the top of the view.
    std::function<void(QWidget *)> scroll_to_widget;
    // Scrolls the conversation, once its layout has settled, only as far as shows the whole widget.
    std::function<void(QWidget *)> bring_into_view;
};

class MUSEDECK_TEST_EXPORT WelcomeCard : public QFrame {
    Q_OBJECT

public:
    using QuickActions = QMap<QString, QList<prompts::QuickAction>>;

    WelcomeCard(const Labels &labels, CardCallbacks callbacks, const QuickActions &actions = prompts::QUICK_ACTIONS,
                QWidget *parent = nullptr);

    QString active_tab() const { return active_tab_; }
    int librarian_generation() const { return librarian_generation_; }
    // Leaves a running Librarian request behind: its answer will change nothing.
    void raise_librarian_generation() { ++librarian_generation_; }
    LibrarianPreview *librarian_preview() const { return librarian_preview_; }

    // The window's height changed: the preview's body cap follows.
    void resize_preview(int panel_height);

    // Text typed while the Librarian tab is open: a refinement of the suggestion on screen, or a
    // first request. False when nothing was run (no preview, no sender, an empty snippet body).
    bool handle_librarian_free_text(const QString &user_text);
    // The Librarian session went stale: a running request is left behind and the preview is idle.
    // With why, a suggestion on screen or on its way says why it went instead.
    void reset_librarian(const QString &why = {});

signals:
    // A quick action or a translation was picked: display for the user's bubble, prompt for the model.
    void action_triggered(const QString &display, const QString &prompt);
    void tab_changed(const QString &tab_id);

private:
    void _switch_tab(const QString &tab_id);
    void _clear_actions_area();
    void _close_lang_picker();
    void _link_focus_chain(const QList<ActionRow *> &rows);
    void _on_action(const prompts::QuickAction &action);
    void _toggle_lang_picker(const prompts::QuickAction &action);
    void _pick_language(const QString &language, const prompts::QuickAction &action);
    void _update_placeholder();
    QString _row_title(const prompts::QuickAction &action) const;

    // The Librarian review flow.
    void _on_librarian_action(const prompts::QuickAction &action);
    void _run_librarian_prompt(const QString &prompt_text, bool is_refinement = false);
    void _on_librarian_cancel();
    void _on_librarian_replace(const QString &content);
    void _set_librarian_actions_enabled(bool enabled);
    void _scroll_librarian_into_view();
    void _scroll_due();
    void _auto_hide_due();
    QString _editor_text() const;

    Labels labels_;
    CardCallbacks callbacks_;
    QuickActions actions_;
    QString active_tab_ = QStringLiteral("general");
    int librarian_generation_ = 0;
    QPointer<LibrarianPreview> librarian_preview_;
    QList<ActionRow *> librarian_rows_;
    QPointer<QFrame> lang_frame_;
    QLabel *h1_ = nullptr;
    QLabel *sub_ = nullptr;
    QList<QPushButton *> tab_btns_; // in the order of text::FOCUS_TABS
    QWidget *actions_container_ = nullptr;
    QVBoxLayout *actions_layout_ = nullptr;

    // The delayed scroll to the preview and the return to idle after "Replace body", each with
    // the generation and the preview it noted when it was started.
    QTimer *scroll_timer_ = nullptr;
    int scroll_generation_ = 0;
    QPointer<LibrarianPreview> scroll_panel_;
    QTimer *auto_hide_timer_ = nullptr;
    int auto_hide_generation_ = 0;
    QPointer<LibrarianPreview> auto_hide_panel_;
};

} // namespace musedeck
