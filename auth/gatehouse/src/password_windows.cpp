/*
 * Builds the two forgotten-password dialogs on one shared frame and sends their requests through
 * one helper. ForgotPasswordWindow checks the address and asks the account service for a reset
 * code. On success it closes itself and opens a ResetPasswordWindow with the same texts, address
 * and parent. It owns that dialog, deleting it when a new one replaces it or when it is itself
 * destroyed. ResetPasswordWindow checks its three fields and asks the service to change the
 * password; each dialog's sending_ flag ignores a second press while its request and message boxes
 * are running.
 */
#include "password_windows.h"

#include "message_box.h"
#include "window_style.h"

#include <commonwidgets/password_toggle.h>
#include <glyphrun/unicode_space.h>
#include <services/account_requests.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <optional>

namespace gatehouse {
namespace {

// The dialogs' common frame: title, fixed size, modality and the title label; the caller adds its
// fields to the layout returned, then the button.
QVBoxLayout *build_frame(QDialog *dialog, const QString &title, QSize size)
{
    dialog->setWindowTitle(title);
    dialog->setFixedSize(size);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The layout is installed on the dialog, so the widgets the helpers add are reparented to it.
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(14);
    auto *label = new QLabel(title, dialog);
    label->setObjectName(QStringLiteral("windowTitle"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return layout;
}

QLineEdit *add_field(QVBoxLayout *layout, const QString &placeholder, bool password)
{
    // Made without a parent; addWidget reparents it to the dialog that owns the layout.
    auto *field = new QLineEdit();
    field->setPlaceholderText(placeholder);
    if (password)
        commonwidgets::add_password_toggle(field);
    layout->addWidget(field);
    return field;
}

QPushButton *add_button(QVBoxLayout *layout, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QStringLiteral("primary"));
    button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button);
    return button;
}

QString trimmed(const QLineEdit *field)
{
    return glyphrun::trimmed_unicode(field->text());
}

// A reply of the account service, and the scrubber of the configuration it came through, which
// any text of the reply passes before it is shown.
struct AccountAnswer {
    QJsonObject reply;
    services::Scrubber scrubber;
};

// The reply to request, or none after the failure box (titled titles/error, with the failure's
// own description) has been shown over dialog.
std::optional<AccountAnswer> send(QDialog *dialog, const LanguageTexts &lang, const services::AccountRequest &request)
{
    // A configuration that fails to load becomes a failed reply of the same type, so both failures
    // reach the one failure box below.
    const auto config = services::ServiceConfig::load();
    auto reply =
        config ? services::send_account_request(*config, request) : services::Result<QJsonObject>(config.error());
    if (reply)
        return AccountAnswer{std::move(reply).value(), config->scrubber()};
    // The failure's own text is shown, not a language text, and the caller only learns that there
    // is no answer.
    show_message(dialog, QMessageBox::Critical, lang.title(QStringLiteral("error")), reply.error().text());
    return std::nullopt;
}

// The key names both the title in "titles" and the text in "alerts".
const QString MISSING_FIELDS = QStringLiteral("missing_fields");

} // namespace

ForgotPasswordWindow::ForgotPasswordWindow(SharedTexts lang, QWidget *parent) : QDialog(parent), lang_(std::move(lang))
{
    QVBoxLayout *layout = build_frame(this, lang_->title(QStringLiteral("forgot_password")), QSize(380, 220));
    email_input_ = add_field(layout, lang_->label(QStringLiteral("your_email")), false);
    connect(add_button(layout, lang_->button(QStringLiteral("send_code"))), &QPushButton::clicked, this,
            &ForgotPasswordWindow::_send_code);
    apply_window_style(this);
}

ForgotPasswordWindow::~ForgotPasswordWindow()
{
    // The reset dialog belongs to the sign-in window as a Qt child, but lives as long as this one.
    delete reset_win_;
}

void ForgotPasswordWindow::_send_code()
{
    if (sending_)
        return;
    // show_message runs a nested event loop, so a second click could re-enter this slot; the
    // rollback clears the flag on every return below.
    const QScopedValueRollback busy(sending_, true);
    const QString email = trimmed(email_input_);
    // An empty address, after trimming, stops before any request is sent.
    if (email.isEmpty())
        return show_message(this, QMessageBox::Warning, *lang_, MISSING_FIELDS, MISSING_FIELDS);

    const std::optional<AccountAnswer> answer = send(this, *lang_, services::reset_code_request(email));
    if (!answer)
        return;
    if (!services::succeeded(answer->reply)) {
        // The service's own refusal text, after the scrubber, is preferred; without one the
        // generic reset_error text is shown.
        const QString text = services::refusal_message(answer->reply, answer->scrubber)
                                 .value_or(lang_->alert(QStringLiteral("reset_error")));
        return show_message(this, QMessageBox::Warning, lang_->title(QStringLiteral("error")), text);
    }
    show_message(this, QMessageBox::Information, *lang_, QStringLiteral("forgot_password"), QStringLiteral("code_sent"));
    // The code is sent, so this dialog closes before the reset dialog opens with the same address.
    close();
    _open_reset(email);
}

void ForgotPasswordWindow::_open_reset(const QString &email)
{
    // A second successful request replaces the earlier reset dialog, so only one is ever open; the
    // QPointer is null if that dialog is already gone.
    delete reset_win_;
    // parentWidget() makes the reset dialog a sibling under the sign-in window rather than a child
    // of this dialog.
    reset_win_ = new ResetPasswordWindow(lang_, email, parentWidget());
    reset_win_->show();
}

ResetPasswordWindow::ResetPasswordWindow(SharedTexts lang, QString email, QWidget *parent)
    : QDialog(parent), lang_(std::move(lang)), email_(std::move(email))
{
    QVBoxLayout *layout = build_frame(this, lang_->title(QStringLiteral("reset_password")), QSize(380, 300));
    code_input_ = add_field(layout, lang_->label(QStringLiteral("enter_code")), false);
    new_password_ = add_field(layout, lang_->label(QStringLiteral("new_password")), true);
    confirm_password_ = add_field(layout, lang_->label(QStringLiteral("confirm_new_password")), true);
    connect(add_button(layout, lang_->button(QStringLiteral("reset"))), &QPushButton::clicked, this,
            &ResetPasswordWindow::_reset_password);
    apply_window_style(this);
}

void ResetPasswordWindow::_reset_password()
{
    if (sending_)
        return;
    const QScopedValueRollback busy(sending_, true);
    const QString code = trimmed(code_input_);
    const QString password = trimmed(new_password_);
    const QString confirmation = trimmed(confirm_password_);
    // The fields are compared after trimming, so a new password and a confirmation that differ
    // only in surrounding spaces count as equal.
    if (code.isEmpty() || password.isEmpty() || confirmation.isEmpty())
        return show_message(this, QMessageBox::Warning, *lang_, MISSING_FIELDS, MISSING_FIELDS);
    if (password != confirmation)
        return show_message(this, QMessageBox::Warning, *lang_, QStringLiteral("warning"),
                            QStringLiteral("password_mismatch"));

    const std::optional<AccountAnswer> answer =
        send(this, *lang_, services::password_change_request(email_, code, password));
    if (!answer)
        return;
    // Unlike the code request, any refusal shows the fixed code_invalid text and never the
    // service's reply.
    if (!services::succeeded(answer->reply))
        return show_message(this, QMessageBox::Warning, *lang_, QStringLiteral("error"), QStringLiteral("code_invalid"));
    show_message(this, QMessageBox::Information, *lang_, QStringLiteral("reset_password"),
                 QStringLiteral("reset_success"));
    // The password is changed, but the user still signs in through the sign-in window.
    close();
}

} // namespace gatehouse
