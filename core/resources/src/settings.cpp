#include "resources/settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include "resources/user_folder.h"

namespace resources {

namespace {

QString settings_path() { return user_file(QStringLiteral("settings.json")); }

} // namespace

QJsonObject load_settings()
{
    QFile file(settings_path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool store_setting(const QString &key, const QJsonValue &value, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString path = settings_path();
    QJsonObject settings;
    QFile current(path);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("The settings file %1 cannot be read: %2.").arg(path, current.errorString()));
        const QJsonDocument stored = QJsonDocument::fromJson(current.readAll());
        if (!stored.isObject())
            return fail(QStringLiteral("The settings file %1 does not hold a JSON object; it is left as it is.").arg(path));
        settings = stored.object();
    }
    if (settings.value(key) == value)
        return true;
    settings.insert(key, value);
    if (!ensure_user_folder())
        return fail(QStringLiteral("The folder of %1 cannot be made.").arg(path));
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(settings).toJson();
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    return fail(QStringLiteral("The settings file %1 cannot be written: %2.").arg(path, file.errorString()));
}

} // namespace resources
