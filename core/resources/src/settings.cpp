/*
 * Reads and updates the user's settings.json, and for this run keeps the values it could not
 * write. store_setting reads the file, sets one key and replaces the file whole. On any failure it
 * records the value in a static map guarded by a mutex. load_user_settings reads the file anew and
 * lays that map over it, so a failed write still reaches windows opened later. A stored or
 * already-present value clears its key from the map.
 */
#include "resources/settings.h"

#include "logging.h"
#include "resources/regular_file.h"
#include "resources/user_folder.h"
#include "resources/whole_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QSaveFile>

#include <optional>

namespace resources {

namespace {

// The settings object the file holds, or the reason it holds none usable.
struct StoredSettings {
    QJsonObject settings;
    QString problem; // empty when the file is usable
};

// What the existing file at path holds; the reasons name the file.
StoredSettings read_settings(const QString &path)
{
    QString reason;
    const std::optional<QByteArray> text = read_regular_file(path, SMALL_FILE_LIMIT, &reason);
    if (!text)
        return {{}, QStringLiteral("The settings file %1 cannot be read: %2.").arg(path, reason)};
    QJsonParseError error;
    const QJsonDocument stored = QJsonDocument::fromJson(*text, &error);
    if (error.error != QJsonParseError::NoError)
        return {{},
                QStringLiteral("The settings file %1 is not valid JSON (%2 at byte %3); it is left as it is.")
                    .arg(path, error.errorString())
                    .arg(error.offset)};
    if (!stored.isObject())
        return {{}, QStringLiteral("The settings file %1 does not hold a JSON object; it is left as it is.").arg(path)};
    return {stored.object(), {}};
}

// The values this run chose that the file did not take: every window opened later follows them
// all the same, so a dark main window does not open light dialogs over itself.
struct UnkeptSettings {
    QMutex mutex;
    QJsonObject values;
};

UnkeptSettings &unkept()
{
    // The static is shared by every thread, and its mutex guards values.
    static UnkeptSettings settings;
    return settings;
}

// A value records or replaces the key. None removes it, so the file's value shows again.
void set_unkept(const QString &key, const std::optional<QJsonValue> &value)
{
    UnkeptSettings &settings = unkept();
    const QMutexLocker lock(&settings.mutex);
    if (value)
        settings.values.insert(key, *value);
    else
        settings.values.remove(key);
}

} // namespace

QString user_settings_file()
{
    return user_file(QStringLiteral("settings.json"));
}

QJsonObject load_user_settings()
{
    const QString path = user_settings_file();
    QJsonObject settings;
    // A missing file gives an empty object with no warning; only an existing but unusable file is
    // reported.
    if (QFile::exists(path)) {
        const StoredSettings stored = read_settings(path);
        if (!stored.problem.isEmpty())
            qCWarning(lc_resources).noquote() << stored.problem;
        settings = stored.settings;
    }
    UnkeptSettings &run = unkept();
    const QMutexLocker lock(&run.mutex);
    for (auto value = run.values.constBegin(); value != run.values.constEnd(); ++value)
        settings.insert(value.key(), *value);
    return settings;
}

bool store_setting(const QString &key, const QJsonValue &value, QString *error)
{
    // Every failure records the value as unkept, so this run still sees it.
    const auto fail = [&key, &value, error](const QString &reason) {
        set_unkept(key, value);
        if (error)
            *error = reason;
        return false;
    };
    const QString path = user_settings_file();
    QJsonObject settings;
    if (QFile::exists(path)) {
        const StoredSettings stored = read_settings(path);
        if (!stored.problem.isEmpty())
            return fail(stored.problem);
        settings = stored.settings;
    }
    // The entry is cleared because the file is usable now. If writing fails below, fail records
    // the value again.
    set_unkept(key, std::nullopt);
    // When the file already holds the value nothing is written, and with the entry cleared the
    // file's value is the one loaded.
    if (settings.value(key) == value)
        return true;
    settings.insert(key, value);
    if (!ensure_user_folder())
        return fail(QStringLiteral("The folder of %1 cannot be made.").arg(path));
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(settings).toJson();
    // When writing fails, commit is never called, and the QSaveFile discards the new text and
    // leaves the old file as it was.
    if (file.open(QIODevice::WriteOnly) && write_whole(file, text) && file.commit())
        return true;
    return fail(QStringLiteral("The settings file %1 cannot be written: %2.").arg(path, file.errorString()));
}

} // namespace resources
