#include "profile_store.h"

#include "logging.h"

#include <resources/owner_only_file.h>
#include <resources/regular_file.h>
#include <resources/user_folder.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace app {

namespace {

using profile::ProfileValues;

// The file's members, one per profile value.
const std::array<std::pair<QLatin1String, QJsonValue ProfileValues::*>, 11> MEMBERS{{
    {QLatin1String("email"), &ProfileValues::email},
    {QLatin1String("first_name"), &ProfileValues::first_name},
    {QLatin1String("adr1"), &ProfileValues::adr1},
    {QLatin1String("adr2"), &ProfileValues::adr2},
    {QLatin1String("phone"), &ProfileValues::phone},
    {QLatin1String("zip_code"), &ProfileValues::zip_code},
    {QLatin1String("state"), &ProfileValues::state},
    {QLatin1String("city"), &ProfileValues::city},
    {QLatin1String("country"), &ProfileValues::country},
    {QLatin1String("company"), &ProfileValues::company},
    {QLatin1String("vat"), &ProfileValues::vat},
}};

// A profile value is a text, a number or nothing; anything else read from the file is nothing.
QJsonValue profile_value(const QJsonValue &value)
{
    return value.isString() || value.isDouble() ? value : QJsonValue();
}

} // namespace

QString profile_file()
{
    return resources::user_file(QStringLiteral("profile.json"));
}

namespace {

// The stored profile, which names its user's e-mail address, or none when there is none or it
// cannot be read (logged).
std::optional<QJsonObject> stored_profile()
{
    const QString path = profile_file();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString reason;
    const std::optional<QByteArray> text = resources::read_regular_file(path, resources::SMALL_FILE_LIMIT, &reason);
    if (!text) {
        qCWarning(lc_app).noquote() << "the stored profile cannot be read:" << reason;
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(*text);
    const QJsonObject stored = document.object();
    if (!document.isObject() || !stored.value(QLatin1String("email")).isString()) {
        qCWarning(lc_app).noquote() << "the stored profile" << path << "is not a profile; it is not used";
        return std::nullopt;
    }
    return stored;
}

bool belongs_to(const QJsonObject &stored, const QString &email)
{
    return stored.value(QLatin1String("email")).toString().compare(email, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<ProfileValues> read_stored_profile(const QString &email)
{
    if (email.isEmpty())
        return std::nullopt;
    const std::optional<QJsonObject> stored = stored_profile();
    if (!stored)
        return std::nullopt;
    // Someone else's profile is never shown: it was left by a user before this one whose session
    // ended without a logout here (its file lost or damaged), and it goes now.
    if (!belongs_to(*stored, email)) {
        QString error;
        if (!forget_stored_profile(&error))
            qCWarning(lc_app).noquote() << "another user's profile stays on this computer:" << error;
        return std::nullopt;
    }
    ProfileValues values;
    for (const auto &[name, member] : MEMBERS)
        values.*member = profile_value(stored->value(name));
    return values;
}

bool store_profile(const ProfileValues &values, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!values.email.isString() || values.email.toString().isEmpty())
        return fail(QStringLiteral("the profile has no e-mail address."));
    if (!resources::ensure_user_folder())
        return fail(QStringLiteral("the folder %1 cannot be made.").arg(resources::user_folder()));
    QJsonObject stored;
    for (const auto &[name, member] : MEMBERS)
        stored.insert(name, profile_value(values.*member));
    const QByteArray text = QJsonDocument(stored).toJson();
    QString reason;
    if (!resources::write_owner_only(profile_file(), text, &reason))
        return fail(QStringLiteral("%1 cannot be written: %2").arg(profile_file(), reason));
    return true;
}

bool forget_stored_profile(QString *error)
{
    QFile file(profile_file());
    if (!QFileInfo::exists(file.fileName()) || file.remove())
        return true;
    if (error)
        *error = QStringLiteral("%1 cannot be deleted: %2").arg(file.fileName(), file.errorString());
    return false;
}

} // namespace app
