#pragma once
// The sign-in window the program shows when no user is signed in: the interface language, e-mail
// address and password, the forgotten-password link and the registration button. A successful
// sign-in writes the session file, releases the start program's single-instance lock (see
// relaunch/relaunch.h), starts a new run of the program and ends this one's event loop with 0.
//
// Style hooks (styles/qss/global.qss): the window's "theme" property and the object names
// "languageLabel", "linkButton", "secondary" and "primary".

#include "gatehouse/gatehouse_export.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QLineEdit;
class QPushButton;

namespace commonwidgets {
class ModernDropdown;
}

namespace resources {
class LanguageTexts;
}

namespace gatehouse {

class ForgotPasswordWindow;

class GATEHOUSE_TEST_EXPORT LoginWindow : public QMainWindow {
    Q_OBJECT

public:
    // Built in the language of the sign-in settings file; not shown yet.
    LoginWindow();
    ~LoginWindow() override;

private slots:
    void _open_forgot_password();
    void restart_with_new_language();
    void open_register_window();
    void handle_login();

private:
    // Built in the language of code, which a language switch has just chosen (and saved, unless
    // the settings file cannot be written).
    explicit LoginWindow(const QString &code);

    void refuse(const QString &key);
    void fail(const QString &description);

    std::shared_ptr<const resources::LanguageTexts> lang_;
    commonwidgets::ModernDropdown *langCombo_ = nullptr;
    QLineEdit *email_ = nullptr;
    QLineEdit *password_ = nullptr;
    QPushButton *btn_register_ = nullptr;
    QPushButton *btn_login_ = nullptr;
    QPointer<ForgotPasswordWindow> forgot_win_;
    std::unique_ptr<LoginWindow> new_login_;
    bool signing_in_ = false;
};

} // namespace gatehouse
