/*
 * Builds LanguageTexts from the language files and looks each text up in the chosen dictionary,
 * then in English, then in the built-in text. An unloadable file becomes an empty object, so its
 * lookups fall through.
 */
#include "resources/language_texts.h"

#include "resources/language.h"
#include "resources/resource_root.h"

namespace resources {
namespace {

QJsonObject load_file_of(const QString &code)
{
    return load_language(resource_path(language_file(code))).value_or(QJsonObject());
}

} // namespace

LanguageTexts::LanguageTexts(QJsonObject chosen, QJsonObject english)
    : chosen_(std::move(chosen)), english_(std::move(english))
{
}

LanguageTexts LanguageTexts::of_language(const QString &code)
{
    const QString english = QStringLiteral("en");
    QJsonObject chosen = load_file_of(code);
    // Comparing files rather than codes catches every code that maps to English, such as "de". The
    // English file is then loaded once and serves as both dictionaries.
    if (language_file(code) == language_file(english))
        return LanguageTexts(chosen, chosen);
    return LanguageTexts(std::move(chosen), load_file_of(english));
}

LanguageTexts LanguageTexts::current()
{
    return of_language(current_language_code());
}

QString LanguageTexts::text(QStringView section, const QString &key, const QString &built_in) const
{
    for (const QJsonObject *lang : {&chosen_, &english_}) {
        // A missing section or key gives an undefined value, which is not a string, so the loop
        // moves on.
        const QJsonValue stored = lang->value(section).toObject().value(key);
        if (stored.isString())
            return stored.toString();
    }
    return built_in;
}

} // namespace resources
