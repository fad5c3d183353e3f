/*
 * Builds the account service's four request bodies with their endpoints and time-outs, sends them
 * through post_json, and reads what the replies mean. Each builder fixes the member order the
 * service reads. send_account_request looks up the account service in the configuration before
 * posting, so a missing account service fails before anything goes on the network. The reply
 * helpers read "success", "error_code" and "message" without requiring other members to be
 * present.
 */
#include "services/account_requests.h"

#include <glyphrun/json_truth.h>
#include <glyphrun/unicode_space.h>

namespace services {

using glyphrun::is_truthy;
using glyphrun::trimmed_unicode;

QString vat_sent_form(const QString &vat)
{
    // Only the plain space is removed inside the text, after the ends are trimmed; for example "
    // ab-12 c " gives "AB-12C".
    return trimmed_unicode(vat).toUpper().remove(QLatin1Char(' '));
}

AccountRequest sign_in_request(const QString &email, const QString &password)
{
    OrderedMembers body{{QStringLiteral("UserEmail"), trimmed_unicode(email)},
                        {QStringLiteral("Password"), trimmed_unicode(password)}};
    return {AccountEndpoint::ValidateLogin, std::move(body), SIGN_IN_TIMEOUT};
}

AccountRequest reset_code_request(const QString &email)
{
    OrderedMembers body{{QStringLiteral("UserEmail"), trimmed_unicode(email)}};
    return {AccountEndpoint::ResetPassword, std::move(body), PASSWORD_RESET_TIMEOUT};
}

AccountRequest password_change_request(const QString &email, const QString &code, const QString &new_password)
{
    // The address is left untrimmed so that it matches the address the reset code was sent to,
    // exactly as given.
    OrderedMembers body{{QStringLiteral("UserEmail"), email},
                        {QStringLiteral("Code"), trimmed_unicode(code)},
                        {QStringLiteral("NewPassword"), trimmed_unicode(new_password)}};
    return {AccountEndpoint::ChangePassword, std::move(body), PASSWORD_RESET_TIMEOUT};
}

AccountRequest profile_update_request(const ProfileUpdate &profile)
{
    // Profile texts go out exactly as typed; only the VAT number is reshaped.
    OrderedMembers body{{QStringLiteral("UserEmail"), profile.email},
                        {QStringLiteral("DispName"), profile.display_name},
                        {QStringLiteral("Adr1"), profile.adr1},
                        {QStringLiteral("Adr2"), profile.adr2},
                        {QStringLiteral("Phone"), profile.phone},
                        {QStringLiteral("Zip"), profile.zip},
                        {QStringLiteral("State"), profile.state},
                        {QStringLiteral("City"), profile.city},
                        {QStringLiteral("Company"), profile.company},
                        {QStringLiteral("VatNo"), vat_sent_form(profile.vat)},
                        {QStringLiteral("Country"), profile.country ? QJsonValue(*profile.country) : QJsonValue()}};
    return {AccountEndpoint::UpdateProfile, std::move(body), PROFILE_UPDATE_TIMEOUT};
}

Result<QJsonObject> send_account_request(const ServiceConfig &config, const AccountRequest &request)
{
    const Result<AccountService> account = config.account();
    // Without an account service its failure text is returned and nothing is posted.
    if (!account)
        return account.error();
    return post_json(config, account->url(request.endpoint), request.body, request.timeout);
}

Result<QJsonObject> send_account_request(const AccountRequest &request)
{
    // The configuration is read again on each call, so a changed file takes effect at the next
    // request.
    const Result<ServiceConfig> config = ServiceConfig::load();
    if (!config)
        return config.error();
    return send_account_request(*config, request);
}

bool succeeded(const QJsonObject &reply)
{
    return is_truthy(reply.value(QStringLiteral("success")));
}

SignInOutcome sign_in_outcome(const QJsonObject &reply)
{
    if (succeeded(reply))
        return SignInOutcome::SignedIn;
    // Told apart by numeric value only: the text "2102" is no code.
    const QJsonValue code = reply.value(QStringLiteral("error_code"));
    // A missing member, a text or any other non-number gives the general sign-in error.
    if (code.type() != QJsonValue::Double)
        return SignInOutcome::LoginError;
    // Compared as a double: 2102.0 matches 2102, while 2101.5 matches nothing and falls through to
    // the general error.
    const double number = code.toDouble();
    if (number == 2101)
        return SignInOutcome::MissingFields;
    if (number == 2102 || number == 2103)
        return SignInOutcome::InvalidCredentials;
    return SignInOutcome::LoginError;
}

std::optional<QString> refusal_message(const QJsonObject &reply, const Scrubber &scrubber)
{
    const QJsonValue message = reply.value(QStringLiteral("message"));
    // A null, missing or non-text message gives none, so the caller can use its own words; an
    // empty text is still returned as an empty text.
    if (message.type() != QJsonValue::String)
        return std::nullopt;
    // The server's own words: they may echo the request's access code, and may run to any length.
    return scrubber.error(message.toString()).text();
}

} // namespace services
