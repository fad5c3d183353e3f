// The AI window's requests: one at a time for the chat, the quick actions and the Librarian;
// answers streamed into a bubble; a "replace" answer applied to the snippet body; Clear, close,
// Return on a focused button and resizing.
#include "card/welcome_card.h"
#include "chat/bubble.h"
#include "chat/chat_input.h"
#include "common/labels.h"
#include "common/texts.h"
#include "common/when_no_question_open.h"
#include "logging.h"
#include "musedeck/ai_panel_window.h"

#include <glyphrun/code_points.h>
#include <musecore/gemini_engine.h>
#include <prompts/prompts.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace musedeck {
namespace {

// How much of a body that replaced the snippet its bubble shows.
constexpr qsizetype REPLACE_PREVIEW_CHARS = 140;

// What a bubble shows of an answer: of a new body only its start.
QString shown_content(const prompts::ParsedResponse &answer)
{
    if (answer.action == QStringLiteral("replace"))
        return glyphrun::elided_after(answer.content, REPLACE_PREVIEW_CHARS);
    return answer.content;
}

// What the user sees of an answer that brought nothing to show or to put in the snippet.
const QString EMPTY_ANSWER = QStringLiteral("Empty response from model");

// The body a Librarian answer proposes: without the tags the model may wrap it in, and without the
// line "ACTION: replace", which the system instruction asks for with every new body and which a
// typed Librarian request, sent as typed, does not forbid. A first line naming anything else
// ("Action: required") is the body's own.
QString proposed_body(QString full)
{
    full.remove(QStringLiteral("<editor>")).remove(QStringLiteral("</editor>"));
    const prompts::ParsedResponse answer = prompts::parse_response(full);
    return answer.action == QStringLiteral("replace") ? answer.content : full.trimmed();
}

void take_out(QLayoutItem *item)
{
    if (QLayout *row = item->layout()) {
        while (QLayoutItem *inner = row->takeAt(0))
            take_out(inner);
    }
    if (QWidget *widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
    }
    delete item;
}

} // namespace

bool AIPanelWindow::_can_start_send()
{
    if (busy_)
        return false;
    if (!engine_)
        _setup_engine();
    return engine_ != nullptr;
}

void AIPanelWindow::_start_send()
{
    busy_ = true;
    send_btn_->setEnabled(false);
}

void AIPanelWindow::_end_send()
{
    busy_ = false;
    send_btn_->setEnabled(true);
}

void AIPanelWindow::_send()
{
    const QString user_text = input_->toPlainText().trimmed();
    if (user_text.isEmpty())
        return;
    if (welcome_card_ && welcome_card_->active_tab() == text::LIBRARIAN_TAB) {
        welcome_card_->handle_librarian_free_text(user_text);
        return;
    }
    if (!_can_start_send())
        return;
    input_->clear();
    _dispatch(user_text, user_text);
}

void AIPanelWindow::_send_quick_action(const QString &display_title, const QString &prompt)
{
    if (_can_start_send())
        _dispatch(display_title, prompt);
}

void AIPanelWindow::_dispatch(const QString &display_text, const QString &prompt_text)
{
    _start_send();
    _add_bubble(display_text, true, QTime::currentTime().toString(QStringLiteral("HH:mm")));
    streaming_full_.clear();
    streaming_bubble_ = _add_bubble(labels_->t(text::THINKING), false);
    // The engine belongs to the window, so nothing reaches a window that is gone.
    const quint64 session = snippet_session_;
    engine_->send(
        prompt_text, _editor_text(), [this](const QString &token) { _on_token(token); },
        [this, session](const QString &full) { _on_done(full, session); },
        [this](const QString &error) { _on_error(error); });
}

// Pieces that arrive together are shown together: laying out a long answer again for every one of
// them would keep the window from answering while a fast stream catches up.
void AIPanelWindow::_on_token(const QString &token)
{
    streaming_full_ += token;
    if (!stream_refresh_->isActive())
        stream_refresh_->start();
}

void AIPanelWindow::_show_streamed_text()
{
    if (!streaming_bubble_)
        return;
    // Read as the whole answer will be, so the line that names the action never shows and the
    // text only grows into what the finished bubble shows.
    const std::optional<prompts::ParsedResponse> so_far = prompts::parse_partial_response(streaming_full_);
    if (so_far && !so_far->content.isEmpty())
        streaming_bubble_->set_text(shown_content(*so_far));
    _follow_answer();
}

// The conversation follows an answer the user sees; one cleared away, or behind the Librarian tab,
// leaves the view where the user has it.
void AIPanelWindow::_follow_answer(std::chrono::milliseconds delay)
{
    if (!streaming_bubble_ || streaming_bubble_->isHidden())
        return;
    if (delay == 0ms)
        _scroll_bottom();
    else
        QTimer::singleShot(delay, this, &AIPanelWindow::_scroll_bottom);
}

void AIPanelWindow::_on_done(const QString &full, quint64 snippet_session)
{
    const prompts::ParsedResponse answer = prompts::parse_response(full);
    // An answer of blanks alone would show an empty bubble, and one that names a new body but holds
    // none would empty the snippet: nothing came back.
    if (answer.content.isEmpty())
        return _on_error(EMPTY_ANSWER);
    _end_send();
    stream_refresh_->stop();
    _follow_answer(80ms);
    if (answer.action == QStringLiteral("replace") && snippet_session == snippet_session_) {
        if (streaming_bubble_)
            streaming_bubble_->set_text(shown_content(answer));
        // Saved at a question of the main window, a body the user never saw would be stored.
        when_no_question_open(
            this, [this, body = answer.content, snippet_session, bubble = QPointer<Bubble>(streaming_bubble_)] {
                _apply_new_body(body, snippet_session, bubble);
            });
    } else {
        if (answer.action == QStringLiteral("replace"))
            qCDebug(lc_musedeck) << "a new body arrived after the snippet changed; shown, not applied";
        if (streaming_bubble_)
            streaming_bubble_->set_text(answer.content);
    }
    streaming_bubble_ = nullptr;
}

void AIPanelWindow::_apply_new_body(const QString &body, quint64 snippet_session, Bubble *bubble)
{
    if (snippet_session != snippet_session_) {
        qCDebug(lc_musedeck) << "the snippet changed while a question was answered; the new body is shown, not applied";
        if (bubble)
            bubble->set_text(body);
        return;
    }
    if (apply_)
        apply_(body);
    if (bubble)
        bubble->mark_applied();
}

void AIPanelWindow::_on_error(const QString &error)
{
    _end_send();
    stream_refresh_->stop();
    // The failure text may be longer than what the bubble showed, so it is followed like an answer.
    _follow_answer(80ms);
    if (streaming_bubble_) {
        streaming_bubble_->set_text(text::failure(error));
        streaming_bubble_->mark_error();
    }
    streaming_bubble_ = nullptr;
}

bool AIPanelWindow::_send_librarian_prompt(const QString &prompt_text, TextCallback on_done, TextCallback on_error)
{
    if (!_can_start_send())
        return false;
    _start_send();
    engine_->send(
        prompt_text, _editor_text(), [](const QString &) {},
        [this, on_done = std::move(on_done), on_error](const QString &full) {
            _end_send();
            // An empty suggestion could be taken with "Replace body" and would empty the snippet.
            const QString content = proposed_body(full);
            if (content.isEmpty())
                on_error(EMPTY_ANSWER);
            else
                on_done(content);
        },
        [this, on_error](const QString &message) {
            _end_send();
            on_error(message);
        });
    return true;
}

void AIPanelWindow::_clear()
{
    if (welcome_card_)
        welcome_card_->raise_librarian_generation();
    while (msg_layout_->count() > 1)
        take_out(msg_layout_->takeAt(0));
    streaming_bubble_ = nullptr;
    if (engine_)
        engine_->reset();
    history_bubbles_.clear();
    _welcome();
}

void AIPanelWindow::_welcome()
{
    _add_welcome_card();
}

void AIPanelWindow::reset_librarian_session()
{
    _end_snippet_session({});
}

void AIPanelWindow::snippet_changed_outside()
{
    _end_snippet_session(labels_->t(text::LIBRARIAN_SNIPPET_CHANGED));
}

void AIPanelWindow::_end_snippet_session(const QString &why)
{
    ++snippet_session_;
    if (welcome_card_)
        welcome_card_->reset_librarian(why);
}

void AIPanelWindow::closeEvent(QCloseEvent *event)
{
    _clear();
    QWidget::closeEvent(event);
}

void AIPanelWindow::keyPressEvent(QKeyEvent *event)
{
    const bool return_key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto *button = qobject_cast<QPushButton *>(focusWidget());
    if (return_key && button && button->isEnabled() && button->isVisible()) {
        button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AIPanelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (welcome_card_)
        welcome_card_->resize_preview(height());
}

} // namespace musedeck
