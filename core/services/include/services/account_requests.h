#pragma once
// The account service's four requests: the endpoint, the body members in the order the service
// reads them and the time-out of each; sending one; and what a reply means to its caller. Shared by
// the sign-in windows and the profile window.

#include "services/json_request.h"
#include "services/result.h"
#include "services/service_config.h"
#include "services/services_export.h"

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <optional>

namespace services {

struct AccountRequest {
    AccountEndpoint endpoint;
    OrderedMembers body;
    std::chrono::milliseconds timeout;
};

// How long each request may wait for its reply before it fails.
inline constexpr std::chrono::milliseconds SIGN_IN_TIMEOUT{15000};
inline constexpr std::chrono::milliseconds PASSWORD_RESET_TIMEOUT{10000};
inline constexpr std::chrono::milliseconds PROFILE_UPDATE_TIMEOUT{15000};

// "UserEmail", "Password": both trimmed of white space at either end.
SERVICES_EXPORT AccountRequest sign_in_request(const QString &email, const QString &password);

// "UserEmail", trimmed.
SERVICES_EXPORT AccountRequest reset_code_request(const QString &email);

// "UserEmail" as given (the address the reset code was sent to), "Code" and "NewPassword" trimmed.
SERVICES_EXPORT AccountRequest password_change_request(const QString &email, const QString &code,
                                                       const QString &new_password);

// The profile form's texts exactly as they stand in its fields; country is the chosen country's
// key, or none when nothing is chosen.
struct ProfileUpdate {
    QString email; // the address the profile belongs to
    QString display_name;
    QString adr1;
    QString adr2;
    QString phone;
    QString zip;
    QString state;
    QString city;
    QString company;
    QString vat; // sent trimmed, upper-cased and without spaces (hyphens stay)
    std::optional<QString> country;
};

// The VAT number as the service stores it: trimmed, upper-cased, without spaces; hyphens stay.
SERVICES_EXPORT QString vat_sent_form(const QString &vat);

// "UserEmail", "DispName", "Adr1", "Adr2", "Phone", "Zip", "State", "City", "Company", "VatNo",
// "Country" (null when no country is chosen).
SERVICES_EXPORT AccountRequest profile_update_request(const ProfileUpdate &profile);

// Posts the request to the configured account service and waits for the reply object, holding
// back user input meanwhile (see post_json). Fails when no account service is configured, and with
// post_json's scrubbed texts.
SERVICES_EXPORT Result<QJsonObject> send_account_request(const ServiceConfig &config, const AccountRequest &request);

// The same with the service configuration as ServiceConfig::load() reads it now.
SERVICES_EXPORT Result<QJsonObject> send_account_request(const AccountRequest &request);

// Whether the service says the request succeeded: its "success" is truthy.
SERVICES_EXPORT bool succeeded(const QJsonObject &reply);

enum class SignInOutcome { SignedIn, MissingFields, InvalidCredentials, LoginError };

// A sign-in reply's meaning: signed in when it succeeded; otherwise its numeric "error_code" 2101
// (fields missing), 2102 or 2103 (invalid credentials), anything else a general sign-in error.
SERVICES_EXPORT SignInOutcome sign_in_outcome(const QJsonObject &reply);

// The text a refused reset-code reply gives the user: its "message" when that is a text (even an
// empty one), made fit to show like every failure text from outside (scrubber's secrets hidden,
// then cut to FAILURE_TEXT_CHARS); none when the reply has no text "message".
SERVICES_EXPORT std::optional<QString> refusal_message(const QJsonObject &reply, const Scrubber &scrubber);

} // namespace services
