/*
 * Stores the signed-in user's e-mail and password in session.json in the user folder. The password
 * is sealed by platform::protect_for_user with the key file session.key and then stored as Base64.
 * read_session gives none when there is no file; unreadable content gives none as well, with a
 * logged warning. write_session and remove_session report failure to their caller instead.
 */
#include "gatehouse/session.h"

#include "logging.h"

#include <platform/data_protection.h>
#include <resources/owner_only_file.h>
#include <resources/regular_file.h>
#include <resources/user_folder.h>
#include <services/json_request.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace gatehouse {
namespace {

// encodeName turns the path into the local file-system encoding that std::filesystem expects.
std::filesystem::path key_file()
{
    return QFile::encodeName(resources::user_file(QStringLiteral("session.key"))).toStdString();
}

platform::Bytes bytes_of(const QByteArray &data)
{
    return platform::Bytes(data.begin(), data.end());
}

QByteArray array_of(const platform::Bytes &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
}

std::optional<QString> text_member(const QJsonObject &object, const char *name)
{
    const QJsonValue member = object.value(QLatin1String(name));
    if (!member.isString())
        return std::nullopt;
    return member.toString();
}

} // namespace

QString session_file()
{
    return resources::user_file(QStringLiteral("session.json"));
}

bool write_session(const QString &email, const QString &password, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("The session file %1 cannot be written: %2").arg(session_file(), reason);
        return false;
    };
    if (!resources::ensure_user_folder())
        return fail(QStringLiteral("the folder %1 cannot be made.").arg(resources::user_folder()));
    QByteArray sealed;
    try {
        // A sealing failure is thrown as ProtectionError; its message becomes the reason in error.
        sealed = array_of(platform::protect_for_user(bytes_of(password.toUtf8()), key_file()));
    } catch (const platform::ProtectionError &protection) {
        return fail(QString::fromUtf8(protection.what()));
    }
    // Members are written in this order: email first, then the sealed password.
    const QByteArray text = services::encode(services::OrderedMembers{
        {QStringLiteral("email"), email}, {QStringLiteral("password"), QString::fromLatin1(sealed.toBase64())}});

    QString reason;
    if (!resources::write_owner_only(session_file(), text, &reason))
        return fail(reason);
    return true;
}

std::optional<Session> read_session()
{
    const QString path = session_file();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto unusable = [&](const QString &reason) {
        qCWarning(lc_gatehouse).noquote() << QStringLiteral("the session file %1 is not used: %2").arg(path, reason);
        return std::nullopt;
    };
    QString reason;
    const std::optional<QByteArray> text = resources::read_regular_file(path, resources::SMALL_FILE_LIMIT, &reason);
    if (!text)
        return unusable(reason);
    // Text that is not a JSON object parses to an empty object here, so it is refused at the
    // member check below.
    const QJsonObject stored = QJsonDocument::fromJson(*text).object();
    const std::optional<QString> email = text_member(stored, "email");
    const std::optional<QString> password = text_member(stored, "password");
    if (!email || !password)
        return unusable(QStringLiteral("it does not hold an e-mail address and a password"));
    // Aborting on decoding errors refuses stray characters instead of skipping them and unsealing
    // a shortened password.
    const auto decoded = QByteArray::fromBase64Encoding(password->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return unusable(QStringLiteral("its password is not Base64"));
    try {
        return Session{*email,
                       QString::fromUtf8(array_of(platform::unprotect_for_user(bytes_of(*decoded), key_file())))};
    } catch (const platform::ProtectionError &protection) {
        // A key file that is missing or different from the one used for sealing fails here and
        // leaves the user signed out.
        return unusable(QString::fromUtf8(protection.what()));
    }
}

bool remove_session()
{
    QFile file(session_file());
    // A missing file counts as removed, so calling this twice still returns true.
    return !file.exists() || file.remove();
}

} // namespace gatehouse
