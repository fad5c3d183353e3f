#include "resources/language.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>

#include "resources/resource_root.h"

namespace resources {
namespace {

void report_unloadable(const QString &path, const QString &reason)
{
    std::printf("Error loading language file %s: %s\n", qPrintable(path), qPrintable(reason));
    std::fflush(stdout);
}

} // namespace

QString language_file(const QString &code)
{
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("dk"),
                                      QStringLiteral("fr"), QStringLiteral("it")};
    return QStringLiteral("data/%1.json").arg(codes.contains(code) ? code : QStringLiteral("en"));
}

std::optional<QJsonObject> load_language(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report_unloadable(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        report_unloadable(path, error.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        report_unloadable(path, QStringLiteral("the file does not hold a JSON object"));
        return std::nullopt;
    }
    return document.object();
}

QString language_settings_file()
{
    return resource_path(QStringLiteral("data/settings.json"));
}

QString current_language_code()
{
    QFile file(language_settings_file());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("en");
    const QJsonValue code = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("language"));
    return code.isString() ? code.toString() : QStringLiteral("en");
}

} // namespace resources
