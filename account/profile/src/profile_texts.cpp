/*
 * A string found under the section and key wins, even an empty one; anything else gives the
 * fallback.
 */
#include "profile_texts.h"

namespace profile::detail {

QString ProfileTexts::text(const QString &section, const QString &key, const QString &fallback) const
{
    const QJsonValue stored = lang_.value(section).toObject().value(key);
    return stored.isString() ? stored.toString() : fallback;
}

} // namespace profile::detail
