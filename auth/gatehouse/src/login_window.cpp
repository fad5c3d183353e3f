#include "login_window.h"

#include "gatehouse/session.h"
#include "language_texts.h"
#include "logging.h"
#include "message_box.h"
#include "password_windows.h"
#include "registration.h"
#include "settings_file.h"
#include "window_style.h"

#include <commonwidgets/modern_dropdown.h>
#include <commonwidgets/password_toggle.h>
#include <glyphrun/unicode_space.h>
#include <relaunch/relaunch.h>
#include <resources/resource_root.h>
#include <services/account_requests.h>

#include <QCoreApplication>
#include <QEventLoopLocker>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace gatehouse {
namespace {

struct LanguageChoice {
    const char16_t *name;
    const char *code;
};

// The interface languages, each named in itself.
constexpr LanguageChoice LANGUAGES[] = {
    {u"English", "en"}, {u"Espa\u00f1ol", "es"}, {u"Fran\u00e7ais", "fr"}, {u"Dansk", "dk"}, {u"Italiano", "it"},
};

QString language_key(services::SignInOutcome outcome)
{
    switch (outcome) {
    case services::SignInOutcome::MissingFields: return QStringLiteral("missing_fields");
    case services::SignInOutcome::InvalidCredentials: return QStringLiteral("invalid_credentials");
    case services::SignInOutcome::SignedIn:
    case services::SignInOutcome::LoginError: break;
    }
    return QStringLiteral("login_error");
}

} // namespace

LoginWindow::LoginWindow() : LoginWindow(settings_language(load_language_settings()))
{
}

LoginWindow::LoginWindow(const QString &code)
    : QMainWindow(nullptr), lang_(std::make_shared<const LanguageTexts>(LanguageTexts::of_language(code)))
{
    setWindowIcon(QIcon(resources::resource_path(QStringLiteral("styles/img/logo.ico"))));
    setWindowTitle(lang_->title(QStringLiteral("login_window")));
    setFixedSize(400, 460);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(0);

    auto *title = new QLabel(lang_->title(QStringLiteral("login_window")), central);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; margin-bottom: 8px;"));
    layout->addWidget(title);
    layout->addSpacing(25);

    // Its colour comes from the style sheet, in a contrast that suits the theme.
    auto *language_label = new QLabel(lang_->label(QStringLiteral("choose_language")), central);
    language_label->setObjectName(QStringLiteral("languageLabel"));
    language_label->setStyleSheet(QStringLiteral("font-size: 12px;"));
    layout->addWidget(language_label);
    layout->addSpacing(6);

    langCombo_ = new commonwidgets::ModernDropdown();
    for (const LanguageChoice &language : LANGUAGES)
        langCombo_->addItem(QString::fromUtf16(language.name), QString::fromLatin1(language.code));
    const int current = langCombo_->findData(code);
    if (current != -1)
        langCombo_->setCurrentIndex(current);
    // Connected only now, so that building the window never switches the language.
    connect(langCombo_, &QComboBox::currentIndexChanged, this, &LoginWindow::restart_with_new_language);
    language_label->setBuddy(langCombo_);
    layout->addWidget(langCombo_);
    layout->addSpacing(20);

    auto *rule = new QFrame(central);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    layout->addWidget(rule);
    layout->addSpacing(20);

    auto *fields = new QVBoxLayout();
    fields->setSpacing(16);
    email_ = new QLineEdit();
    email_->setPlaceholderText(lang_->label(QStringLiteral("your_email")));
    fields->addWidget(email_);
    password_ = new QLineEdit();
    password_->setPlaceholderText(lang_->label(QStringLiteral("your_password")));
    commonwidgets::add_password_toggle(password_);
    fields->addWidget(password_);
    layout->addLayout(fields);
    layout->addSpacing(10);

    auto *forgot = new QPushButton(lang_->label(QStringLiteral("forgot_password")), central);
    forgot->setObjectName(QStringLiteral("linkButton"));
    forgot->setCursor(Qt::PointingHandCursor);
    connect(forgot, &QPushButton::clicked, this, &LoginWindow::_open_forgot_password);
    layout->addWidget(forgot);
    layout->addSpacing(18);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    btn_register_ = new QPushButton(lang_->button(QStringLiteral("register")));
    btn_register_->setCursor(Qt::PointingHandCursor);
    btn_register_->setObjectName(QStringLiteral("secondary"));
    connect(btn_register_, &QPushButton::clicked, this, &LoginWindow::open_register_window);
    buttons->addWidget(btn_register_);
    btn_login_ = new QPushButton(lang_->button(QStringLiteral("login")));
    btn_login_->setCursor(Qt::PointingHandCursor);
    btn_login_->setObjectName(QStringLiteral("primary"));
    connect(btn_login_, &QPushButton::clicked, this, &LoginWindow::handle_login);
    buttons->addWidget(btn_login_);
    layout->addLayout(buttons);
    layout->addStretch();
    // Reached with Tab, a button takes Return and Enter as well as Space, as in a dialog; Return
    // in a field still does nothing.
    for (QPushButton *button : {forgot, btn_register_, btn_login_})
        button->setAutoDefault(true);

    setCentralWidget(central);
    apply_window_style(this);
    // What the user types as soon as the window opens is the address. First in the tab order, the
    // language chooser would take those keys and pick a language by their first letter.
    email_->setFocus();
}

LoginWindow::~LoginWindow() = default;

void LoginWindow::_open_forgot_password()
{
    if (forgot_win_)
        forgot_win_->deleteLater();
    forgot_win_ = new ForgotPasswordWindow(lang_, this);
    forgot_win_->show();
}

void LoginWindow::restart_with_new_language()
{
    const QString code = langCombo_->currentData().toString();
    remember_language(code);
    // The successor stands where this window stood; it is shown before this one closes, so the
    // program never has no window.
    new_login_.reset(new LoginWindow(code));
    new_login_->move(pos());
    new_login_->show();
    close();
}

void LoginWindow::open_register_window()
{
    open_registration(this, *lang_);
}

void LoginWindow::handle_login()
{
    // A click or key held back while the request ran arrives while this handler still shows its
    // box; it must not start a second sign-in.
    if (signing_in_)
        return;
    const QScopedValueRollback busy(signing_in_, true);

    remember_language(langCombo_->currentData().toString());
    const QString email = glyphrun::trimmed_unicode(email_->text());
    const QString password = glyphrun::trimmed_unicode(password_->text());
    if (email.isEmpty() || password.isEmpty()) {
        const QString missing = QStringLiteral("missing_fields");
        show_message(this, QMessageBox::Warning, *lang_, missing, missing);
        return;
    }

    const auto reply = services::send_account_request(services::sign_in_request(email, password));
    if (!reply)
        return fail(reply.error().text());
    const services::SignInOutcome outcome = services::sign_in_outcome(*reply);
    if (outcome != services::SignInOutcome::SignedIn)
        return refuse(language_key(outcome));

    QString error;
    if (!write_session(email, password, &error))
        return fail(error);
    const QString successful = QStringLiteral("login_successful");
    show_message(this, QMessageBox::Information, *lang_, successful, successful);
    // Closed while the box was open: the program was told to quit (a signal closes every window),
    // and it ends as asked rather than starting again. The session stays for its next start.
    if (!isVisible()) {
        qCDebug(lc_gatehouse) << "signed in, but closed meanwhile: no new run";
        return;
    }
    // Closing the last window would end the event loop before a failure below could be shown.
    const QEventLoopLocker keep_running;
    close();

    relaunch::release_single_instance();
    if (!relaunch::start_new_run(&error))
        return fail(error);
    qCDebug(lc_gatehouse) << "signed in; the new run takes over";
    QCoreApplication::exit(0);
}

void LoginWindow::refuse(const QString &key)
{
    show_message(this, QMessageBox::Critical, *lang_, key, key);
}

void LoginWindow::fail(const QString &description)
{
    show_message(this, QMessageBox::Critical, QStringLiteral("Error"), description);
}

} // namespace gatehouse
