/*
 * Looks up an interface text in the chosen language, then in English, and returns the key itself
 * when neither holds a string; a language file that cannot be loaded counts as empty.
 */
#include "language_texts.h"

#include <resources/language.h>
#include <resources/resource_root.h>

namespace gatehouse {
namespace {

QJsonObject load(const QString &code)
{
    return resources::load_language(resources::resource_path(resources::language_file(code))).value_or(QJsonObject());
}

QJsonValue lookup(const QJsonObject &lang, const QString &section, const QString &key)
{
    return lang.value(section).toObject().value(key);
}

} // namespace

LanguageTexts::LanguageTexts(const QString &code) : lang_(load(code))
{
    // When the code maps to the English file, English reuses the texts already loaded instead of
    // loading the file twice.
    english_ = resources::language_file(code) == resources::language_file(QStringLiteral("en"))
        ? lang_
        : load(QStringLiteral("en"));
}

QString LanguageTexts::text(const QString &section, const QString &key) const
{
    for (const QJsonObject *lang : {&lang_, &english_}) {
        const QJsonValue value = lookup(*lang, section, key);
        if (value.isString())
            return value.toString();
    }
    return key;
}

} // namespace gatehouse
