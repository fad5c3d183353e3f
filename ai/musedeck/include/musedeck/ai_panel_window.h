#pragma once
// The AI side window: a chat with the AI about the snippet body being edited, quick actions and
// translations on its welcome card, and the Librarian's review of the body. The start program
// builds it with two callbacks on its snippet editor and shows it; closing it hides it with a
// cleared conversation. One request runs at a time.

#include "musedeck/musedeck_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace musecore {
class GeminiEngine;
}

namespace musedeck {

class Bubble;
class ChatInput;
class DottedWavePicture;
class Labels;
class WelcomeCard;

class MUSEDECK_EXPORT AIPanelWindow : public QWidget {
    Q_OBJECT

public:
    using TextCallback = std::function<void(const QString &)>;

    // get_editor_text returns the snippet body being edited; apply_to_editor replaces it. api_key
    // is the AI service key; when empty, the service configuration's key is used. Builds the
    // window (a top-level window even with a parent) without showing it.
    AIPanelWindow(std::function<QString()> get_editor_text, TextCallback apply_to_editor, bool is_dark = true,
                  QWidget *parent = nullptr, const QString &api_key = {});
    ~AIPanelWindow() override;

    // The dark or the light look; the panel's style-sheet rules select on the "theme" property
    // ("dark" or "light") of the window, whose object name is "AIPanelRoot".
    void set_theme(bool dark);

    // The Librarian session went stale (another snippet is being edited): a running Librarian
    // request is left behind, its preview returns to idle, and a chat answer that would replace
    // the body is no longer applied, since it was asked about another snippet.
    void reset_librarian_session();
    // The snippet being edited was changed or deleted by someone else: as reset_librarian_session,
    // and a Librarian suggestion on screen or on its way says that it was dropped, and why.
    void snippet_changed_outside();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Set-up, header and conversation area.
    void _setup_ui();
    QWidget *_make_header();
    QWidget *_make_input_bar();
    void _setup_engine();
    QString _make_header_html(bool online) const;
    void _set_status(bool online);
    Bubble *_add_bubble(const QString &text, bool is_user, const QString &timestamp = {});
    void _on_tab_changed(const QString &tab_id);
    void _add_welcome_card();
    void _insert_row(QLayout *row);
    void _scroll_bottom();
    void _scroll_to_widget(QWidget *widget);
    void _bring_into_view(QWidget *widget);
    QString _editor_text() const;

    // Requests.
    void _send();
    void _send_quick_action(const QString &display_title, const QString &prompt);
    void _dispatch(const QString &display_text, const QString &prompt_text);
    bool _send_librarian_prompt(const QString &prompt_text, TextCallback on_done, TextCallback on_error);
    bool _can_start_send();
    void _start_send();
    void _end_send();
    void _on_token(const QString &token);
    void _show_streamed_text();
    void _follow_answer(std::chrono::milliseconds delay = {});
    void _on_done(const QString &full, quint64 snippet_session);
    // Puts a chat answer's new body in the snippet it was asked about, if that is still open.
    void _apply_new_body(const QString &body, quint64 snippet_session, Bubble *bubble);
    void _on_error(const QString &error);
    void _clear();
    void _welcome();
    // Answers on their way no longer change the body; why, when given, is shown in place of a
    // Librarian suggestion dropped.
    void _end_snippet_session(const QString &why);

    std::function<QString()> get_text_;
    TextCallback apply_;
    QString api_key_;
    bool dark_ = true;
    std::unique_ptr<musecore::GeminiEngine> engine_;
    bool busy_ = false;
    QPointer<Bubble> streaming_bubble_;
    QString streaming_full_;
    // Shows the pieces received so far once the pieces that arrived together are all in.
    QTimer *stream_refresh_ = nullptr;
    QList<Bubble *> history_bubbles_;
    std::unique_ptr<Labels> labels_;
    std::unique_ptr<DottedWavePicture> wave_;
    bool online_ = false;
    // Raised whenever the Librarian session goes stale: a chat answer applies only to the snippet it
    // was asked about.
    quint64 snippet_session_ = 0;

    QWidget *header_widget_ = nullptr;
    QLabel *badge_ = nullptr;
    QLabel *header_lbl_ = nullptr;
    QPushButton *clear_btn_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *msg_area_ = nullptr;
    QVBoxLayout *msg_layout_ = nullptr;
    QWidget *input_bar_ = nullptr;
    ChatInput *input_ = nullptr;
    QPushButton *send_btn_ = nullptr;
    QPointer<WelcomeCard> welcome_card_;
};

} // namespace musedeck
