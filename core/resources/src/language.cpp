/*
 * Maps language codes to files under data/ and loads a language file as a JSON object, reporting
 * each failure on standard output. It also reads the sign-in language code from
 * data/settings.json. load_language reads with SMALL_FILE_LIMIT. current_language_code uses
 * LANGUAGE_SETTINGS_LIMIT and falls back to "en" without a word.
 */
#include "resources/language.h"

#include "resources/regular_file.h"
#include "resources/resource_root.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>

namespace resources {
namespace {

void report_unloadable(const QString &path, const QString &reason)
{
    std::printf("Error loading language file %s: %s\n", qPrintable(path), qPrintable(reason));
    // Standard output may be fully buffered when it is not a terminal, so flushing puts the line
    // out now.
    std::fflush(stdout);
}

} // namespace

QString language_file(const QString &code)
{
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("dk"),
                                      QStringLiteral("fr"), QStringLiteral("it")};
    // For example, "de" is not listed and gives data/en.json, while "fr" gives data/fr.json.
    return QStringLiteral("data/%1.json").arg(codes.contains(code) ? code : QStringLiteral("en"));
}

std::optional<QJsonObject> load_language(const QString &path)
{
    QString reason;
    // With SMALL_FILE_LIMIT, a language file over 1 MiB is reported as unloadable.
    const std::optional<QByteArray> text = read_regular_file(path, SMALL_FILE_LIMIT, &reason);
    if (!text) {
        report_unloadable(path, reason);
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*text, &error);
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
    const std::optional<QByteArray> text =
        read_regular_file(language_settings_file(), LANGUAGE_SETTINGS_LIMIT, nullptr);
    if (!text)
        return QStringLiteral("en");
    // A parse failure gives a null document whose object() is empty, so a malformed file also
    // gives "en", as does a non-string "language". A string code is returned as stored, even one
    // with no file of its own.
    const QJsonValue code = QJsonDocument::fromJson(*text).object().value(QStringLiteral("language"));
    return code.isString() ? code.toString() : QStringLiteral("en");
}

} // namespace resources
