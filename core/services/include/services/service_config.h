#pragma once
// The one configuration of every server address and secret the program uses: the AI service, the
// account service with its per-endpoint access codes, and the web pages the program opens. Nothing of it is built
// in; it is read from "services.json" in the per-user folder, or from the file named by
// $ZUB_SERVICES_FILE.
//
// {
//   "ai_service": { "origin": "https://host", "key": "..." },
//   "account_service": { "base": "https://host", "codes": { "validate_login": "...",
//       "reset_password": "...", "change_password": "...", "update_profile": "..." },
//       "register_page": "https://host/register" },
//   "contact_page": "https://host/contact",
//   "idea_page": "https://host/ideas",
//   "community_page": "https://host/community",
//   "ca_file": "extra-ca.pem"
// }
//
// Every member is optional (within "account_service", "base" and "codes" are required); what is
// present must be valid. Addresses are https, or http on a
// loopback address; an origin or base is scheme, host and port only. "ca_file" (relative to the
// configuration file) adds trusted certificate authorities to the system's, for a private server.

#include "services/result.h"
#include "services/scrubber.h"
#include "services/services_export.h"

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace services {

struct AiService {
    QUrl origin; // scheme, host and port
    QString key;
};

enum class AccountEndpoint { ValidateLogin, ResetPassword, ChangePassword, UpdateProfile };

struct SERVICES_EXPORT AccountService {
    QUrl base;                    // scheme, host and port
    std::array<QString, 4> codes; // by AccountEndpoint
    std::optional<QUrl> register_page; // where a new user creates an account, when there is one

    // The endpoint's address: the base, its path, then "?code=" and its access code unchanged.
    QUrl url(AccountEndpoint endpoint) const;
};

class SERVICES_EXPORT ServiceConfig {
public:
    // $ZUB_SERVICES_FILE when set, else services.json in the per-user folder.
    static QString file_path();
    // Reads and validates the file at file_path(); a missing file is a failure that names it.
    static Result<ServiceConfig> load();
    // Validates a configuration text; source names it in failure texts and anchors "ca_file".
    static Result<ServiceConfig> parse(const QByteArray &json, const QString &source);

    // Each service, or a failure saying that it is not configured and where to configure it.
    Result<AiService> ai() const;
    Result<AccountService> account() const;
    Result<QUrl> contact_page() const;
    Result<QUrl> idea_page() const;      // where the user sends an idea
    Result<QUrl> community_page() const; // where the user joins the community

    // The system's TLS defaults plus the certificate authorities of "ca_file"; never less strict.
    QSslConfiguration tls() const;
    // The key and every access code of this configuration, and a scrubber that hides them.
    QStringList secrets() const;
    Scrubber scrubber() const { return Scrubber(secrets()); }

private:
    ServiceError missing(const QString &what) const;
    Result<QUrl> configured_page(const std::optional<QUrl> &page, const QString &what) const;

    QString source_;
    std::optional<AiService> ai_;
    std::optional<AccountService> account_;
    std::optional<QUrl> contact_page_;
    std::optional<QUrl> idea_page_;
    std::optional<QUrl> community_page_;
    QList<QSslCertificate> extra_authorities_;
};

} // namespace services
