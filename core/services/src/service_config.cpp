/*
 * Reads the service settings from a JSON file and checks them strictly. The file is the one named
 * by ZUB_SERVICES_FILE, or services.json in the user folder. A Reader bound to the file's path
 * checks each section in turn: any unknown member, wrong type, bad address or bad code ends
 * parsing with one ServiceError, so no partly filled ServiceConfig is returned. Every section is
 * optional in the file, and the accessors return an error naming the setting and the file when a
 * section is absent. tls() and secrets() expose the certificate authorities and secret values that
 * were read.
 */
#include "services/service_config.h"

#include "logging.h"
#include "resources/regular_file.h"
#include "resources/user_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace services {
namespace {

// These are the only members the root object may hold; parse() rejects any other, and the error
// texts quote these names.
const QString ai_member = QStringLiteral("ai_service");
const QString account_member = QStringLiteral("account_service");
const QString contact_member = QStringLiteral("contact_page");
const QString idea_member = QStringLiteral("idea_page");
const QString community_member = QStringLiteral("community_page");
const QString ca_member = QStringLiteral("ca_file");
// A bundle of every public certificate authority takes about 250 KiB.
constexpr qint64 CA_FILE_LIMIT = 8 * 1024 * 1024;

// Links the member name inside "codes" to the path that url() appends to the base.
struct EndpointInfo {
    QString code_name;
    QString path;
};

// The table's order must follow AccountEndpoint's values: url() and account() both index the table
// and AccountService::codes by the same position, so reordering one without the other pairs paths
// with the wrong codes.
const std::array<EndpointInfo, 4> &endpoints()
{
    static const std::array<EndpointInfo, 4> table{{
        {QStringLiteral("validate_login"), QStringLiteral("/api/validate_login_v2")},
        {QStringLiteral("reset_password"), QStringLiteral("/api/reset_password_v2")},
        {QStringLiteral("change_password"), QStringLiteral("/api/change_password_v2")},
        {QStringLiteral("update_profile"), QStringLiteral("/api/update_profile_v2")},
    }};
    return table;
}

// Reads one configuration text; every failure names the setting, never its value.
class Reader {
public:
    // source_ is the configuration file's path; it appears in every failure text and anchors a
    // relative ca_file.
    explicit Reader(QString source) : source_(std::move(source)) {}

    // The optional returned here is always filled, which is why parse() can dereference it
    // directly.
    std::optional<ServiceError> fail(const QString &what) const
    {
        return ServiceError(QStringLiteral("The service configuration %1 is not valid: %2.").arg(source_, what));
    }

    // This only rejects extra keys, stopping at the first key that is not allowed; an empty object
    // passes, and required members are checked separately by text().
    std::optional<ServiceError> members(const QJsonObject &object, const QStringList &allowed,
                                        const QString &where) const
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!allowed.contains(it.key()))
                return fail(QStringLiteral("%1 has an unknown member \"%2\"").arg(where, it.key()));
        }
        return std::nullopt;
    }

    // A missing member reads as Undefined, so absence, a non-text value and an empty text all fail
    // with the same message; out is changed only on success.
    std::optional<ServiceError> text(const QJsonObject &object, const QString &name, const QString &where,
                                     QString &out) const
    {
        const QJsonValue value = object.value(name);
        if (value.type() != QJsonValue::String || value.toString().isEmpty())
            return fail(QStringLiteral("%1 needs \"%2\" as a non-empty text").arg(where, name));
        out = value.toString();
        return std::nullopt;
    }

    // An https address, or http on a loopback host; an origin is scheme, host and port alone.
    std::optional<ServiceError> address(const QString &text, const QString &setting, bool origin_only, QUrl &out) const
    {
        // In StrictMode, characters that are not allowed make the URL invalid instead of being
        // corrected.
        const QUrl url(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        const bool loopback = url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
            || QHostAddress(url.host()).isLoopback();
        if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
            return fail(QStringLiteral("%1 is not an address with a host").arg(setting));
        if (scheme != QStringLiteral("https") && !(scheme == QStringLiteral("http") && loopback))
            return fail(QStringLiteral("%1 must use https (http only on a loopback address)").arg(setting));
        if (origin_only
            && ((!url.path().isEmpty() && url.path() != QStringLiteral("/")) || url.hasQuery() || url.hasFragment()))
            return fail(QStringLiteral("%1 must be scheme, host and port only, without path or query").arg(setting));
        out = url;
        if (origin_only)
            out.setPath(QString());
        return std::nullopt;
    }

    std::optional<ServiceError> ai(const QJsonValue &value, AiService &out) const
    {
        if (!value.isObject())
            return fail(QStringLiteral("\"%1\" must be an object").arg(ai_member));
        const QJsonObject object = value.toObject();
        QString origin;
        static const QRegularExpression key_form(QStringLiteral("^[\\x21-\\x7E]+$"));
        if (auto e = members(object, {QStringLiteral("origin"), QStringLiteral("key")}, ai_member))
            return e;
        if (auto e = text(object, QStringLiteral("origin"), ai_member, origin))
            return e;
        if (auto e = address(origin, ai_member + QStringLiteral(".origin"), true, out.origin))
            return e;
        if (auto e = text(object, QStringLiteral("key"), ai_member, out.key))
            return e;
        // The key must be one or more characters between 0x21 and 0x7E, so spaces, tabs, control
        // characters and non-ASCII letters all fail.
        if (!key_form.match(out.key).hasMatch())
            return fail(
                QStringLiteral("%1.key may hold printable ASCII characters only, without blanks").arg(ai_member));
        return std::nullopt;
    }

    std::optional<ServiceError> account(const QJsonValue &value, AccountService &out) const
    {
        if (!value.isObject())
            return fail(QStringLiteral("\"%1\" must be an object").arg(account_member));
        const QJsonObject object = value.toObject();
        if (auto e = members(object, {QStringLiteral("base"), QStringLiteral("codes"), QStringLiteral("register_page")},
                             account_member))
            return e;
        QString base;
        if (auto e = text(object, QStringLiteral("base"), account_member, base))
            return e;
        if (auto e = address(base, account_member + QStringLiteral(".base"), true, out.base))
            return e;
        const QString codes_where = account_member + QStringLiteral(".codes");
        if (!object.value(QStringLiteral("codes")).isObject())
            return fail(QStringLiteral("%1 must be an object").arg(codes_where));
        const QJsonObject codes = object.value(QStringLiteral("codes")).toObject();
        QStringList names;
        for (const EndpointInfo &endpoint : endpoints())
            names.append(endpoint.code_name);
        // Unknown names inside "codes" are rejected here; a name that is missing is caught by
        // text() in the loop below.
        if (auto e = members(codes, names, codes_where))
            return e;
        // 54 letters, digits or hyphens, then two equals signs.
        static const QRegularExpression code_form(QStringLiteral("^[A-Za-z0-9-]{54}==$"));
        // When two endpoints share a code, the error names the later one in table order.
        QSet<QString> seen;
        for (std::size_t i = 0; i < endpoints().size(); ++i) {
            const QString &name = endpoints()[i].code_name;
            // Position i in codes follows the endpoint table, which is the order that url() relies
            // on.
            if (auto e = text(codes, name, codes_where, out.codes[i]))
                return e;
            if (!code_form.match(out.codes[i]).hasMatch())
                return fail(QStringLiteral("%1.%2 must be 54 letters, digits or hyphens followed by \"==\"")
                                .arg(codes_where, name));
            if (seen.contains(out.codes[i]))
                return fail(QStringLiteral("%1.%2 is the same as another access code").arg(codes_where, name));
            seen.insert(out.codes[i]);
        }
        // Unlike base, register_page may carry a path and a query, because it is checked with
        // origin_only false.
        if (object.contains(QStringLiteral("register_page"))) {
            QString page;
            QUrl url;
            if (auto e = text(object, QStringLiteral("register_page"), account_member, page))
                return e;
            if (auto e = address(page, account_member + QStringLiteral(".register_page"), false, url))
                return e;
            out.register_page = url;
        }
        return std::nullopt;
    }

    // An optional web page: a text holding an address.
    std::optional<ServiceError> page(const QJsonObject &root, const QString &member, std::optional<QUrl> &out) const
    {
        // When the member is absent, out stays unset and no error is reported; when it is present,
        // it must be a text holding a valid address.
        if (!root.contains(member))
            return std::nullopt;
        const QJsonValue value = root.value(member);
        if (value.type() != QJsonValue::String)
            return fail(QStringLiteral("\"%1\" must be a text").arg(member));
        QUrl url;
        if (auto e = address(value.toString(), member, false, url))
            return e;
        out = url;
        return std::nullopt;
    }

    std::optional<ServiceError> authorities(const QJsonValue &value, QList<QSslCertificate> &out) const
    {
        if (value.type() != QJsonValue::String || value.toString().isEmpty())
            return fail(QStringLiteral("\"%1\" must be a non-empty text").arg(ca_member));
        // A relative ca_file is resolved against the folder holding the configuration file, not
        // the working directory; an absolute path is kept as it is.
        const QString path = QFileInfo(source_).dir().filePath(value.toString());
        QString reason;
        const std::optional<QByteArray> pem = resources::read_regular_file(path, CA_FILE_LIMIT, &reason);
        if (!pem)
            return fail(QStringLiteral("\"%1\" names %2, which cannot be read (%3)").arg(ca_member, path, reason));
        out = QSslCertificate::fromData(*pem, QSsl::Pem);
        // A readable file without any PEM certificate is refused, so a wrong file cannot quietly
        // leave only the default authorities in effect.
        if (out.isEmpty())
            return fail(QStringLiteral("\"%1\" names %2, which holds no PEM certificate").arg(ca_member, path));
        return std::nullopt;
    }

private:
    QString source_;
};

} // namespace

QUrl AccountService::url(AccountEndpoint endpoint) const
{
    const EndpointInfo &info = endpoints()[static_cast<std::size_t>(endpoint)];
    // The code is appended as it is: its trailing equals signs are part of it.
    return QUrl(base.toString() + info.path + QStringLiteral("?code=") + codes[static_cast<std::size_t>(endpoint)],
                QUrl::TolerantMode);
}

QString ServiceConfig::file_path()
{
    // A non-empty variable takes priority; a relative value is made absolute against the current
    // working directory.
    const QString forced = qEnvironmentVariable("ZUB_SERVICES_FILE");
    if (!forced.isEmpty())
        return QDir(forced).absolutePath();
    return resources::user_file(QStringLiteral("services.json"));
}

Result<ServiceConfig> ServiceConfig::load()
{
    const QString path = file_path();
    // Existence is checked first so that a missing file gets its own message, separate from a read
    // failure.
    if (!QFileInfo::exists(path))
        return ServiceError(QStringLiteral("No service configuration: %1 does not exist.").arg(path));
    QString reason;
    const std::optional<QByteArray> text = resources::read_regular_file(path, resources::SMALL_FILE_LIMIT, &reason);
    if (!text)
        return ServiceError(QStringLiteral("The service configuration %1 cannot be read: %2.").arg(path, reason));
    return parse(*text, path);
}

// The checks run in a fixed order: JSON syntax, root object, root members, ai, account, the three
// pages, then ca_file. The first failure is returned.
Result<ServiceConfig> ServiceConfig::parse(const QByteArray &json, const QString &source)
{
    const Reader reader(source);
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse_error);
    if (parse_error.error != QJsonParseError::NoError)
        return *reader.fail(QStringLiteral("%1 at byte %2").arg(parse_error.errorString()).arg(parse_error.offset));
    if (!document.isObject())
        return *reader.fail(QStringLiteral("it must hold a JSON object"));
    const QJsonObject root = document.object();
    if (auto e =
            reader.members(root, {ai_member, account_member, contact_member, idea_member, community_member, ca_member},
                           QStringLiteral("it")))
        return *e;

    ServiceConfig config;
    // source_ is kept so that missing() can tell the user which file to edit.
    config.source_ = source;
    if (root.contains(ai_member)) {
        AiService ai;
        if (auto e = reader.ai(root.value(ai_member), ai))
            return *e;
        config.ai_ = ai;
    }
    if (root.contains(account_member)) {
        AccountService account;
        if (auto e = reader.account(root.value(account_member), account))
            return *e;
        config.account_ = account;
    }
    // Each pair binds a member name to the field it fills, so the three pages share one checking
    // path.
    for (const auto &[member, page] :
         {std::pair{&contact_member, &config.contact_page_}, std::pair{&idea_member, &config.idea_page_},
          std::pair{&community_member, &config.community_page_}}) {
        if (auto e = reader.page(root, *member, *page))
            return *e;
    }
    // Without ca_file, extra_authorities_ stays empty and tls() returns the plain default
    // configuration.
    if (root.contains(ca_member)) {
        if (auto e = reader.authorities(root.value(ca_member), config.extra_authorities_))
            return *e;
    }
    qCDebug(lcServices) << "service configuration read from" << source;
    return config;
}

ServiceError ServiceConfig::missing(const QString &what) const
{
    return ServiceError(QStringLiteral("The %1 is not configured: add it to %2.").arg(what, source_));
}

// Each accessor returns a copy of its section, or the missing() error when the file had no such
// section.
Result<AiService> ServiceConfig::ai() const
{
    if (!ai_)
        return missing(QStringLiteral("AI service (\"%1\" with \"origin\" and \"key\")").arg(ai_member));
    return *ai_;
}

Result<AccountService> ServiceConfig::account() const
{
    if (!account_)
        return missing(QStringLiteral("account service (\"%1\" with \"base\" and \"codes\")").arg(account_member));
    return *account_;
}

Result<QUrl> ServiceConfig::configured_page(const std::optional<QUrl> &page, const QString &what) const
{
    if (!page)
        return missing(what);
    return *page;
}

Result<QUrl> ServiceConfig::contact_page() const
{
    return configured_page(contact_page_, QStringLiteral("contact page (\"%1\")").arg(contact_member));
}

Result<QUrl> ServiceConfig::idea_page() const
{
    return configured_page(idea_page_, QStringLiteral("page for ideas (\"%1\")").arg(idea_member));
}

Result<QUrl> ServiceConfig::community_page() const
{
    return configured_page(community_page_, QStringLiteral("community page (\"%1\")").arg(community_member));
}

QSslConfiguration ServiceConfig::tls() const
{
    // Starting from the process default keeps the system authorities; the configured ones are
    // added on top of them.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!extra_authorities_.isEmpty())
        configuration.addCaCertificates(extra_authorities_);
    return configuration;
}

QStringList ServiceConfig::secrets() const
{
    // The list holds the AI key first, then the account codes in table order, giving one to five
    // entries, or none when neither section was read.
    QStringList secrets;
    if (ai_)
        secrets.append(ai_->key);
    if (account_) {
        for (const QString &code : account_->codes)
            secrets.append(code);
    }
    return secrets;
}

} // namespace services
