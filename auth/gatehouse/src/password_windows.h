#pragma once
// The two dialogs of a forgotten password: ForgotPasswordWindow asks the account service to send a
// reset code to an e-mail address; once it has, ResetPasswordWindow takes the code and the new
// password twice and has the service change the password. Neither signs the user in.
//
// Style hooks (styles/qss/global.qss): the dialog's "theme" property and the object names
// "windowTitle" and "primary".

#include "gatehouse/gatehouse_export.h"
#include "language_texts.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;

namespace gatehouse {

class ResetPasswordWindow;

class GATEHOUSE_TEST_EXPORT ForgotPasswordWindow : public QDialog {
    Q_OBJECT

public:
    // Not shown yet; application-modal once shown.
    explicit ForgotPasswordWindow(SharedTexts lang, QWidget *parent = nullptr);
    ~ForgotPasswordWindow() override;

private slots:
    void _send_code();

private:
    void _open_reset(const QString &email);

    SharedTexts lang_;
    QLineEdit *email_input_ = nullptr;
    QPointer<ResetPasswordWindow> reset_win_;
    bool sending_ = false;
};

class GATEHOUSE_TEST_EXPORT ResetPasswordWindow : public QDialog {
    Q_OBJECT

public:
    // email: the address the reset code was sent to, never shown. Not shown yet.
    ResetPasswordWindow(SharedTexts lang, QString email, QWidget *parent = nullptr);

private slots:
    void _reset_password();

private:
    SharedTexts lang_;
    QString email_;
    QLineEdit *code_input_ = nullptr;
    QLineEdit *new_password_ = nullptr;
    QLineEdit *confirm_password_ = nullptr;
    bool sending_ = false;
};

} // namespace gatehouse
