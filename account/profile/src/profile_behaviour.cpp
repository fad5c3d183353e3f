// What the profile form does: the VAT field follows the chosen country, Save checks the VAT number
// and sends the profile, and logout hands the program over to a new run of itself.
#include "countries.h"
#include "logging.h"
#include "palettes.h"
#include "profile/profile_window.h"
#include "profile_value.h"
#include "restart.h"
#include "vat_check.h"

#include <commonwidgets/modern_dropdown.h>
#include <commonwidgets/one_line.h>
#include <commonwidgets/placeholder_colour.h>
#include <dialogs/app_alert.h>
#include <gatehouse/session.h>
#include <glyphrun/unicode_space.h>
#include <relaunch/relaunch.h>
#include <resources/language_texts.h>
#include <services/account_requests.h>
#include <services/service_config.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>

namespace profile {
namespace {

const QString OTHER_COUNTRY = QStringLiteral("Other");

// A field's text as the user sees it: a pasted line break shows as a space, and is sent as one.
QString shown_text(const QLineEdit *field)
{
    return commonwidgets::one_line(field->text());
}

// The VAT field's look after a number that fails the check: a red frame on a pale red ground.
QString vat_invalid_style(const QString &theme)
{
    const bool dark = theme == QStringLiteral("dark");
    return QStringLiteral("QLineEdit { background-color: %1; border: 1px solid #E24B4A; border-radius: 9px; "
                          "padding: 0px 12px; font-size: 13px; color: %2; min-height: 36px; max-height: 36px; }")
        .arg(dark ? QStringLiteral("#3A1A22") : QStringLiteral("#FFF0F0"),
             dark ? QStringLiteral("#FFB4B4") : QStringLiteral("#1A1A2E"));
}

// Keeps a window that deletes itself on close alive while a save waits for its reply: the close
// button still works then, and a window deleted under the waiting save would leave it nothing to
// finish with, while the service may have stored the profile. Closed meanwhile, the window still
// tells the outcome and goes once it has.
class DeletionHeldBack {
public:
    explicit DeletionHeldBack(QWidget &window)
        : window_(window), deletes_on_close_(window.testAttribute(Qt::WA_DeleteOnClose))
    {
        window_.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ~DeletionHeldBack()
    {
        if (!deletes_on_close_)
            return;
        if (window_.isVisible())
            window_.setAttribute(Qt::WA_DeleteOnClose, true);
        else
            window_.deleteLater();
    }
    DeletionHeldBack(const DeletionHeldBack &) = delete;
    DeletionHeldBack &operator=(const DeletionHeldBack &) = delete;

private:
    QWidget &window_;
    const bool deletes_on_close_;
};

} // namespace

std::optional<QString> ProfileWindow::current_country() const
{
    if (countryCombo_->currentIndex() < 0)
        return std::nullopt;
    return countryCombo_->currentData().toString();
}

std::optional<QString> ProfileWindow::country_to_send() const
{
    if (const std::optional<QString> chosen = current_country())
        return chosen;
    const QString stored = detail::value_text(values_.country);
    return stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
}

void ProfileWindow::_on_country_changed()
{
    const QString key = current_country().value_or(QString());
    const bool has_vat = detail::country_has_vat(detail::load_countries(), key);
    vat_field_->setReadOnly(!has_vat);
    if (has_vat) {
        vat_field_->setPlaceholderText(QString());
    } else {
        vat_field_->clear();
        vat_field_->setPlaceholderText(
            lang_->alert(QStringLiteral("vat_not_supported"), QStringLiteral("No VAT number needed")));
        vat_error_lbl_->hide();
    }

    if (key != OTHER_COUNTRY) {
        vatHintLabel_->hide();
        return;
    }
    vatHintLabel_->setText(lang_->label(QStringLiteral("languages_available"), QStringLiteral("Languages available")));
    vatHintLabel_->show();
    // While the window is being built it is not on screen yet: the box then stands over the host.
    QWidget *over = isVisible() ? static_cast<QWidget *>(this) : parent_window_;
    dialogs::AppAlert::warning(over, lang_->text(u"titles", QStringLiteral("warning"), QStringLiteral("Warning")),
                               lang_->alert(QStringLiteral("country_not_available"),
                                            QStringLiteral("Your country is not served yet. We will open our contact "
                                                           "page so that you can get in touch.")))
        ->exec();
    open_contact_page(over);
}

void ProfileWindow::open_contact_page(QWidget *over)
{
    const services::Result<services::ServiceConfig> config = services::ServiceConfig::load();
    const services::Result<QUrl> page = config ? config->contact_page() : services::Result<QUrl>(config.error());
    QString problem;
    if (!page)
        problem = page.error().text();
    else if (!QDesktopServices::openUrl(*page))
        problem = QStringLiteral("No web browser could open %1.").arg(page->toDisplayString());
    if (problem.isEmpty())
        return;
    qCWarning(lc_profile).noquote() << "the contact page cannot be opened:" << problem;
    // The notice just closed promised the page: the user learns that it did not open.
    dialogs::AppAlert::error(over, QStringLiteral("Error"), problem)->exec();
}

void ProfileWindow::reset_vat_look()
{
    set_vat_style(QString());
    vat_error_lbl_->hide();
}

void ProfileWindow::set_vat_style(const QString &style)
{
    if (vat_field_->styleSheet() == style)
        return;
    vat_field_->setStyleSheet(style);
}

void ProfileWindow::show_vat_invalid()
{
    set_vat_style(vat_invalid_style(theme_));
    vat_error_lbl_->setText(QStringLiteral("Invalid VAT format."));
    vat_error_lbl_->show();
}

void ProfileWindow::save_profile()
{
    const QString vat = glyphrun::trimmed_unicode(shown_text(vat_field_));
    if (!detail::validate_vat(detail::load_countries(), vat, current_country().value_or(QString()))) {
        show_vat_invalid();
        return;
    }
    reset_vat_look();

    const DeletionHeldBack held_back(*this);
    services::ProfileUpdate update{detail::value_text(values_.email),
                                   shown_text(first_name_field_),
                                   shown_text(adr1_field_),
                                   shown_text(adr2_field_),
                                   shown_text(phone_field_),
                                   shown_text(zip_field_),
                                   shown_text(state_field_),
                                   shown_text(city_field_),
                                   shown_text(company_field_),
                                   vat,
                                   country_to_send()};
    const services::Result<QJsonObject> reply =
        services::send_account_request(services::profile_update_request(update));
    if (!reply) {
        _msg(QStringLiteral("error"), QStringLiteral("Error"), reply.error().text());
        return;
    }
    if (!services::succeeded(*reply)) {
        // Said aloud: a silent refusal would leave the user believing the profile was stored.
        qCWarning(lc_profile) << "the account service refused the profile";
        _msg(QStringLiteral("error"), QStringLiteral("Error"),
             QStringLiteral("The account service did not save your profile. Please try again later."));
        return;
    }
    emit profile_saved({values_.email, update.display_name, update.adr1, update.adr2, update.phone, update.zip,
                        update.state, update.city, update.country ? QJsonValue(*update.country) : QJsonValue(),
                        update.company, services::vat_sent_form(update.vat)});
    if (parent_window_)
        parent_window_->setProperty("first_name", update.display_name);
    _msg(QStringLiteral("success"), QStringLiteral("OK"),
         lang_->alert(QStringLiteral("profile_success"), QStringLiteral("Success")));
}

void ProfileWindow::handle_logout()
{
    // The host's unsaved work first: it saves or discards it, or the user stays signed in.
    if (logout_guard_ && !logout_guard_()) {
        qCDebug(lc_profile) << "logout cancelled by the host";
        return;
    }
    if (!gatehouse::remove_session()) {
        _msg(QStringLiteral("error"), QStringLiteral("Error"),
             QStringLiteral("You are still signed in: the session file %1 cannot be deleted.")
                 .arg(gatehouse::session_file()));
        return;
    }
    emit signed_out();
    relaunch::release_single_instance();
    const QString failure = relaunch::replace_run(detail::new_run_arguments(QCoreApplication::arguments()));
    qCWarning(lc_profile).noquote() << failure;
    _msg(QStringLiteral("error"), QStringLiteral("Error"), failure + QStringLiteral(". Zub Snippets closes now."));
    // Signed out and without its single-instance lock, this run cannot go on: a start of the
    // program would run beside it, and both would expand every command.
    QCoreApplication::exit(1);
}

} // namespace profile
