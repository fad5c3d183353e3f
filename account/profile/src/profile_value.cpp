#include "profile_value.h"

#include <QLocale>

#include <cmath>

namespace profile::detail {

QString value_text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return {};
    const double number = value.toDouble();
    // Whole numbers read as integers ("2100", not "2100.0" or "2.1e+03") as far as a double holds
    // them exactly.
    constexpr double EXACT_LIMIT = 9007199254740992.0; // 2^53
    if (std::trunc(number) == number && std::abs(number) <= EXACT_LIMIT)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace profile::detail
