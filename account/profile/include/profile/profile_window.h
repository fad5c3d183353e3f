#pragma once
// The profile window: the signed-in user's name, phone, address, company, VAT number and country,
// saved to the account service, and logout. The VAT number is checked against the chosen
// country's patterns in data/countries.json before anything is sent.
//
// The start program opens it from its profile button with open_profile(); after a successful
// save the window tells the values it sent (profile_saved) and sets the host's "first_name"
// property to the full name as typed. Every field is sent as it shows, a pasted line break as a
// space. Logout asks the host first (LogoutGuard), deletes the session, tells the host
// (signed_out), releases the single-instance lock registered with
// relaunch::set_single_instance_release() and replaces the running program with a new run of
// itself with the same arguments.
//
// Style hooks (styles/qss/profile.qss): the dialog "ProfileWindow" with its "theme" property and
// the object names "Header", "HeaderName", "HeaderEmail", "Body", "FieldLabel", "SaveButton" and
// "LogoutLabel".

#include "profile/profile_export.h"

#include <QDialog>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace commonwidgets {
class ModernDropdown;
}

namespace resources {
class LanguageTexts;
}

namespace profile {

namespace detail {
class AvatarWidget;
} // namespace detail

// The stored profile. Each value may be a text, a number (a zip code, a phone number) or nothing
// (QJsonValue()); country is the country's key in data/countries.json.
struct ProfileValues {
    QJsonValue email;
    QJsonValue first_name;
    QJsonValue adr1;
    QJsonValue adr2;
    QJsonValue phone;
    QJsonValue zip_code;
    QJsonValue state;
    QJsonValue city;
    QJsonValue country;
    QJsonValue company;
    QJsonValue vat;
};

// Asked when the user logs out, before anything happens: the host saves or discards its unsaved
// work (asking the user as it does on quit) and returns true to go on, or false to stay signed in.
using LogoutGuard = std::function<bool()>;

class PROFILE_EXPORT ProfileWindow : public QDialog {
    Q_OBJECT

public:
    // Builds the form in the user's theme and language; not shown yet. parent_window is the
    // window whose "first_name" a successful save sets; it may be none.
    explicit ProfileWindow(const ProfileValues &values, QWidget *parent_window = nullptr);
    ~ProfileWindow() override;

    void set_logout_guard(LogoutGuard guard) { logout_guard_ = std::move(guard); }

    // Sets styles/qss/profile.qss as the window's own style sheet; nothing when it is missing.
    void apply_qss();

signals:
    // The account service accepted a save of these values, exactly as they were sent: the fields'
    // texts, the VAT number in its sent form and the country sent (none when there was none).
    void profile_saved(const profile::ProfileValues &values);
    // Logout has deleted the session, and a new run replaces the program next: what the host kept
    // of the user (a copy of the profile) goes now, so that nothing of theirs stays for the next.
    void signed_out();

public slots:
    // Checks the VAT number, then sends the profile to the account service and tells the outcome.
    void save_profile();
    // Logs out: see the file comment. Returns only when the host refused or the restart failed.
    void handle_logout();

private slots:
    void _on_country_changed();
    void reset_vat_look();

private:
    void build_header();
    void build_body();
    void fill_country_chooser();

    // The current country's key, or none when nothing is chosen.
    std::optional<QString> current_country() const;
    // What a save sends as the country: the chosen one, else the stored one unchanged.
    std::optional<QString> country_to_send() const;
    void show_vat_invalid();
    // The VAT field's own style sheet: empty for the window's look, or the invalid look.
    void set_vat_style(const QString &style);
    // Opens the contact page in the browser, or tells the user over the window over why it did not.
    void open_contact_page(QWidget *over);

    // A modal themed box over the window; kind as the themed dialogs take it ("info", "success",
    // "error"...).
    void _msg(const QString &kind, const QString &title, const QString &text);
    QLabel *_make_label(const QString &text, bool required = false) const;
    QLineEdit *_make_field(const QJsonValue &value, const char *object_name, bool editable = true) const;

    QWidget *parent_window_;
    QString theme_;
    std::unique_ptr<const resources::LanguageTexts> lang_;
    ProfileValues values_;
    LogoutGuard logout_guard_;

    detail::AvatarWidget *avatar_ = nullptr;
    QLabel *name_label_header_ = nullptr;
    QLabel *email_label_header_ = nullptr;
    QLineEdit *email_field_ = nullptr;
    QLineEdit *first_name_field_ = nullptr;
    QLineEdit *phone_field_ = nullptr;
    QLineEdit *adr1_field_ = nullptr;
    QLineEdit *adr2_field_ = nullptr;
    QLineEdit *zip_field_ = nullptr;
    QLineEdit *city_field_ = nullptr;
    QLineEdit *state_field_ = nullptr;
    QLineEdit *vat_field_ = nullptr;
    QLineEdit *company_field_ = nullptr;
    QLabel *vat_error_lbl_ = nullptr;
    commonwidgets::ModernDropdown *countryCombo_ = nullptr;
    QLabel *vatHintLabel_ = nullptr;
};

// The initials the avatar shows for a full name: one word gives its first two letters, several
// words the first letters of the first and the last word, upper-cased; none for a blank name.
PROFILE_EXPORT QString avatar_initials(const QString &full_name);

// The start program's entry point: opens the profile window over host (modal to host, deleted
// when closed) with the stored profile and the logout guard, or raises the one already open over
// host. Returns the window.
PROFILE_EXPORT ProfileWindow *open_profile(QWidget *host, const ProfileValues &values, LogoutGuard before_logout);

} // namespace profile
