/*
 * Counts code points through glyphrun and groups digits with a fixed US English locale, not the
 * user's.
 */
#include "common/code_points.h"

#include <glyphrun/code_points.h>

#include <QLocale>

namespace musedeck {

qsizetype code_point_length(QStringView text)
{
    return glyphrun::code_point_count(text);
}

QString grouped_number(qsizetype n)
{
    static const QLocale grouping(QLocale::English, QLocale::UnitedStates);
    return grouping.toString(n);
}

} // namespace musedeck
