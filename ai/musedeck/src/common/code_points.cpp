#include "common/code_points.h"

#include <glyphrun/code_points.h>

#include <QLocale>

namespace musedeck {

qsizetype code_point_length(QStringView text)
{
    return glyphrun::code_point_count(text);
}

QString elided_after(const QString &text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken)
        glyphrun::next_code_point(text, end);
    if (end == text.size())
        return text;
    return text.left(end) + QChar(0x2026);
}

QString grouped_number(qsizetype n)
{
    static const QLocale grouping(QLocale::English, QLocale::UnitedStates);
    return grouping.toString(n);
}

} // namespace musedeck
