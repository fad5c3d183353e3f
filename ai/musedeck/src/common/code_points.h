#pragma once
// Lengths as the user counts characters: code points, so an emoji outside the Basic Multilingual
// Plane counts once.

#include <QString>
#include <QStringView>

namespace musedeck {

qsizetype code_point_length(QStringView text);

// n in decimal with a comma between each group of three digits, whatever the locale: "1,234".
QString grouped_number(qsizetype n);

} // namespace musedeck
