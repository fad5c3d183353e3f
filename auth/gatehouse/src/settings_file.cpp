#include "settings_file.h"

#include "logging.h"

#include <resources/language.h>
#include <resources/whole_file.h>

#include <QFile>
#include <QSaveFile>

namespace gatehouse {

Settings default_settings()
{
    Settings defaults = Settings::object();
    defaults["theme"] = "light";
    defaults["language"] = "en";
    return defaults;
}

Settings load_language_settings()
{
    QFile file(resources::language_settings_file());
    if (!file.exists())
        return default_settings();
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lc_gatehouse) << "the settings file" << file.fileName() << "cannot be read:" << file.errorString();
        return default_settings();
    }
    const QByteArray bytes = file.readAll();
    Settings settings = Settings::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!settings.is_object()) {
        qCWarning(lc_gatehouse) << "the settings file" << file.fileName() << "does not hold a JSON object";
        return default_settings();
    }
    return settings;
}

QByteArray settings_text(const Settings &settings)
{
    return QByteArray::fromStdString(settings.dump(2, ' ', true, Settings::error_handler_t::replace));
}

bool save_settings(const Settings &settings, QString *error)
{
    const QString path = resources::language_settings_file();
    const QByteArray text = settings_text(settings);
    QFile current(path);
    if (!current.exists()) {
        if (settings == default_settings())
            return true;
    } else if (current.open(QIODevice::ReadOnly)) {
        const QByteArray stored = current.readAll();
        if (stored == text)
            return true;
        // What the user may have written by hand is not thrown away for a language choice.
        if (!Settings::parse(stored.begin(), stored.end(), nullptr, false).is_object()) {
            if (error)
                *error =
                    QStringLiteral("The settings file %1 does not hold a JSON object; it is left as it is.").arg(path);
            return false;
        }
    }

    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && resources::write_whole(file, text) && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("The settings file %1 cannot be written: %2.").arg(path, file.errorString());
    return false;
}

QString settings_language(const Settings &settings)
{
    const auto language = settings.find("language");
    if (language == settings.end() || !language->is_string())
        return QStringLiteral("en");
    return QString::fromStdString(language->get<std::string>());
}

void remember_language(const QString &code)
{
    Settings settings = load_language_settings();
    settings["language"] = code.toStdString();
    QString error;
    if (!save_settings(settings, &error))
        qCWarning(lc_gatehouse).noquote() << error;
}

} // namespace gatehouse
