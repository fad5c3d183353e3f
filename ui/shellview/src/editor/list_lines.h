#pragma once
// List lines of the body: literal prefixes at the start of a line, "• " for a bullet and a
// number with ". " for a numbered line. Lengths are UTF-16 units of the line.

#include <glyphrun/code_points.h>

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace shellview::detail {

inline constexpr QStringView BULLET_PREFIX = u"\u2022 ";
inline constexpr QStringView NUMBER_END = u". ";

inline bool is_bullet_line(QStringView line)
{
    return line.startsWith(BULLET_PREFIX);
}

// A numbered line as the list command and the toolbar take it: a decimal digit first and ". "
// within the first five characters (so "1a. " counts, "1234. " does not). The prefix length
// through the ". ", or 0.
inline qsizetype loose_number_prefix(QStringView line)
{
    qsizetype end = 0;
    if (line.isEmpty() || !QChar::isDigit(glyphrun::next_code_point(line, end)))
        return 0;
    for (int n = 1; n < 5 && end < line.size(); ++n)
        glyphrun::next_code_point(line, end);
    const qsizetype dot = line.first(end).indexOf(NUMBER_END);
    return dot < 0 ? 0 : dot + NUMBER_END.size();
}

// A numbered line that Enter continues: a loose number prefix made of digits only (one to three
// of them). Its prefix length and number.
struct ListNumber {
    qsizetype prefix = 0;
    int value = 0;
};
inline std::optional<ListNumber> continued_number(QStringView line)
{
    const qsizetype prefix = loose_number_prefix(line);
    if (prefix == 0)
        return std::nullopt;
    const QStringView digits = line.first(prefix - NUMBER_END.size());
    int value = 0;
    for (qsizetype i = 0; i < digits.size();) {
        const char32_t c = glyphrun::next_code_point(digits, i);
        if (!QChar::isDigit(c))
            return std::nullopt;
        value = value * 10 + QChar::digitValue(c);
    }
    return ListNumber{prefix, value};
}

} // namespace shellview::detail
