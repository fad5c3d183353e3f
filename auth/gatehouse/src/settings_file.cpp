#include "settings_file.h"

#include "logging.h"

#include <resources/language.h>
#include <resources/regular_file.h>
#include <resources/whole_file.h>

#include <QFileInfo>
#include <QSaveFile>

namespace gatehouse {
namespace {

// As deep as Qt's JSON reader, which reads the same file for the other windows, goes. Written out
// again with indentation, a deeper file would take memory in the square of its depth.
constexpr int MAX_DEPTH = 1024;

// The settings text parsed; a discarded value when it is not JSON or nests deeper than MAX_DEPTH.
Settings parse_settings(const QByteArray &bytes)
{
    bool too_deep = false;
    const Settings::parser_callback_t depth_check = [&too_deep](int depth, Settings::parse_event_t event, Settings &) {
        // depth counts the containers round the one that starts.
        const bool starts =
            event == Settings::parse_event_t::object_start || event == Settings::parse_event_t::array_start;
        too_deep = too_deep || (starts && depth >= MAX_DEPTH);
        return !too_deep;
    };
    Settings settings = Settings::parse(bytes.begin(), bytes.end(), depth_check, false);
    return too_deep ? Settings(Settings::value_t::discarded) : settings;
}

} // namespace

Settings default_settings()
{
    Settings defaults = Settings::object();
    defaults["theme"] = "light";
    defaults["language"] = "en";
    return defaults;
}

Settings load_language_settings()
{
    const QString path = resources::language_settings_file();
    if (!QFileInfo::exists(path))
        return default_settings();
    QString reason;
    const std::optional<QByteArray> bytes =
        resources::read_regular_file(path, resources::LANGUAGE_SETTINGS_LIMIT, &reason);
    if (!bytes) {
        qCWarning(lc_gatehouse) << "the settings file" << path << "cannot be read:" << reason;
        return default_settings();
    }
    Settings settings = parse_settings(*bytes);
    if (!settings.is_object()) {
        qCWarning(lc_gatehouse) << "the settings file" << path << "does not hold a JSON object";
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
    if (!QFileInfo::exists(path)) {
        if (settings == default_settings())
            return true;
    } else {
        QString reason;
        const std::optional<QByteArray> stored =
            resources::read_regular_file(path, resources::LANGUAGE_SETTINGS_LIMIT, &reason);
        if (!stored) {
            if (error)
                *error =
                    QStringLiteral("The settings file %1 cannot be read (%2); it is left as it is.").arg(path, reason);
            return false;
        }
        if (*stored == text)
            return true;
        // What the user may have written by hand is not thrown away for a language choice.
        if (!parse_settings(*stored).is_object()) {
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
