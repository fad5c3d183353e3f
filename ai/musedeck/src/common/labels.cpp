#include "common/labels.h"

#include <resources/language.h>

namespace musedeck {

Labels Labels::current()
{
    return Labels(resources::load_current_language().value(QLatin1StringView("labels")).toObject());
}

QString Labels::t(QLatin1StringView key, const QString &fallback) const
{
    return t(QString(key), fallback);
}

QString Labels::t(const QString &key, const QString &fallback) const
{
    const QJsonValue value = section_.value(key);
    return value.isString() ? value.toString() : fallback;
}

} // namespace musedeck
