#pragma once
// The Librarian's review panel: a suggested snippet body, its length against the limit, Cancel
// and "Replace body", and the panel's other states (idle hint, loading, info, error, success,
// the refinement banner). It never changes the snippet itself: Replace only asks for it.

#include "common/labels.h"
#include "musedeck/musedeck_export.h"

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QTextEdit;

namespace musedeck {

class MUSEDECK_TEST_EXPORT LibrarianPreview : public QFrame {
    Q_OBJECT

public:
    explicit LibrarianPreview(const Labels &labels, QWidget *parent = nullptr);

    void show_idle();
    // message, when not empty, instead of the loading text.
    void show_loading(const QString &message = {});
    void show_info(const QString &message);
    void show_error(const QString &message);
    // A suggestion: Replace is enabled while it is within prompts::LIBRARIAN_MAX_CHARS code points.
    void show_result(const QString &content);
    void show_success();
    // The refinement banner over a result: the suggestion stays on screen.
    void show_refining(const QString &message);
    void show_refine_error(const QString &message);

    // The body's state ("idle", "loading", "info", "error", "result", "success"); none before the
    // first state was shown.
    std::optional<QString> state() const;
    QString content() const { return content_; }
    // A non-empty suggestion is on screen.
    bool has_suggestion() const;

    // Caps the body at half the window's height, between 200 and 600 px.
    void resize_to(int available_h);

signals:
    void cancelled();
    void replace_requested(const QString &text);

private:
    void _set_state(const QString &text, const QString &state);
    void _reset_secondary();
    void _fit_body_height();
    void _show_banner(const QString &kind, const QString &text);
    bool _within_limit() const;

    Labels labels_;
    QString content_;
    int max_body_h_ = 600;
    QLabel *count_lbl_ = nullptr;
    QPushButton *cancel_btn_ = nullptr;
    QPushButton *replace_btn_ = nullptr;
    QLabel *limit_lbl_ = nullptr;
    QLabel *status_lbl_ = nullptr;
    QTextEdit *body_ = nullptr;
};

} // namespace musedeck
