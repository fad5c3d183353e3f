// The welcome card's Librarian review flow: a row click or typed text becomes one request whose
// answer goes into the preview panel; Cancel, "Replace body" and a stale session.
#include "card/action_row.h"
#include "card/welcome_card.h"
#include "common/texts.h"
#include "librarian/librarian_preview.h"

#include <QTimer>

namespace musedeck {

QString WelcomeCard::_editor_text() const
{
    return callbacks_.get_editor_text ? callbacks_.get_editor_text() : QString();
}

void WelcomeCard::_on_librarian_action(const prompts::QuickAction &action)
{
    if (!librarian_preview_)
        return;
    if (_editor_text().trimmed().isEmpty()) {
        librarian_preview_->show_info(labels_.t(text::LIBRARIAN_EMPTY_BODY));
        return;
    }
    _run_librarian_prompt(action.prompt);
}

bool WelcomeCard::handle_librarian_free_text(const QString &user_text)
{
    if (!librarian_preview_ || !callbacks_.send_prompt)
        return false;
    if (librarian_preview_->has_suggestion()) {
        _run_librarian_prompt(prompts::build_librarian_refine_prompt(librarian_preview_->content(), user_text), true);
        return true;
    }
    if (_editor_text().trimmed().isEmpty()) {
        librarian_preview_->show_info(labels_.t(text::LIBRARIAN_EMPTY_BODY));
        return false;
    }
    _run_librarian_prompt(user_text);
    return true;
}

void WelcomeCard::_run_librarian_prompt(const QString &prompt_text, bool is_refinement)
{
    const QPointer<LibrarianPreview> panel = librarian_preview_;
    if (!panel || !callbacks_.send_prompt)
        return;
    const int generation = librarian_generation_;
    _set_librarian_actions_enabled(false);
    if (is_refinement)
        panel->show_refining(labels_.t(text::LIBRARIAN_REFINING));
    else
        panel->show_loading();
    panel->resize_to(window()->height());

    // The card may be gone, or have moved on, by the time the request ends.
    const QPointer<WelcomeCard> self(this);
    const auto still_current = [self, panel, generation] {
        return self && panel && self->librarian_generation_ == generation;
    };
    const auto show_failure = [self, panel, is_refinement](const QString &message) {
        self->_set_librarian_actions_enabled(true);
        if (is_refinement)
            panel->show_refine_error(message);
        else
            panel->show_error(message);
        self->_scroll_librarian_into_view();
    };
    // A request left behind still ends the window's one running request: the rows it disabled come
    // back (a reset keeps them disabled until then), and nothing else changes.
    const auto leave_behind = [self] {
        if (self)
            self->_set_librarian_actions_enabled(true);
    };
    const auto on_done = [self, panel, still_current, leave_behind](const QString &content) {
        if (!still_current())
            return leave_behind();
        self->_set_librarian_actions_enabled(true);
        panel->show_result(content);
        self->_update_placeholder();
        self->_scroll_librarian_into_view();
    };
    const auto on_error = [still_current, show_failure, leave_behind](const QString &message) {
        if (still_current())
            show_failure(message);
        else
            leave_behind();
    };
    if (!callbacks_.send_prompt(prompt_text, on_done, on_error))
        show_failure(labels_.t(text::LIBRARIAN_UNAVAILABLE));
}

void WelcomeCard::_on_librarian_cancel()
{
    ++librarian_generation_;
    _set_librarian_actions_enabled(true);
    if (librarian_preview_)
        librarian_preview_->show_idle();
    if (callbacks_.clear_input)
        callbacks_.clear_input();
    _update_placeholder();
}

void WelcomeCard::_on_librarian_replace(const QString &content)
{
    if (callbacks_.apply_to_editor)
        callbacks_.apply_to_editor(content);
    if (librarian_preview_) {
        librarian_preview_->show_success();
        auto_hide_generation_ = librarian_generation_;
        auto_hide_panel_ = librarian_preview_;
        auto_hide_timer_->start();
    }
    if (callbacks_.clear_input)
        callbacks_.clear_input();
    _update_placeholder();
}

void WelcomeCard::_auto_hide_due()
{
    if (auto_hide_panel_ && auto_hide_generation_ == librarian_generation_
        && auto_hide_panel_->state() == QStringLiteral("success"))
        auto_hide_panel_->show_idle();
}

void WelcomeCard::reset_librarian(const QString &why)
{
    ++librarian_generation_;
    if (librarian_preview_) {
        const QString state = librarian_preview_->state().value_or(QString());
        const bool review_dropped = state == QStringLiteral("loading") || state == QStringLiteral("result");
        if (review_dropped && !why.isEmpty())
            librarian_preview_->show_info(why);
        else
            librarian_preview_->show_idle();
    }
    _update_placeholder();
}

void WelcomeCard::_set_librarian_actions_enabled(bool enabled)
{
    // A focused row that is disabled hands the focus on along the chain to the preview's Cancel,
    // where Return pressed again would drop the review just started and the typed input. The
    // preview itself takes it instead: Return does nothing there, and Tab goes on to its buttons.
    auto *focused = qobject_cast<ActionRow *>(window()->focusWidget());
    if (!enabled && librarian_preview_ && librarian_rows_.contains(focused))
        librarian_preview_->setFocus(Qt::OtherFocusReason);
    for (ActionRow *row : std::as_const(librarian_rows_))
        row->setEnabled(enabled);
}

void WelcomeCard::_scroll_librarian_into_view()
{
    if (!callbacks_.scroll_to_widget)
        return;
    scroll_generation_ = librarian_generation_;
    scroll_panel_ = librarian_preview_;
    scroll_timer_->start();
}

void WelcomeCard::_scroll_due()
{
    if (scroll_panel_ && scroll_generation_ == librarian_generation_ && scroll_panel_ == librarian_preview_)
        callbacks_.scroll_to_widget(scroll_panel_);
}

} // namespace musedeck
