#include "code_points.h"
#include "spaced_lines.h"
#include "units.h"

#include <glyphrun/alphabet.h>
#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>

#include <algorithm>

namespace glyphrun {

namespace {

constexpr QStringView BULLET_PREFIX = u"\u2022 ";

} // namespace

qsizetype qt_offset(QStringView s, qsizetype py_index)
{
    qsizetype i = 0, points = 0;
    while (points < py_index && i < s.size()) {
        detail::next_code_point(s, i);
        ++points;
    }
    return i + (py_index - points);
}

bool line_has_formatting(QStringView line)
{
    for (qsizetype i = 0; i < line.size();) {
        const char32_t c = detail::next_code_point(line, i);
        const CharState state = char_state(c);
        if (c == UL || state.bold || state.italic)
            return true;
    }
    return false;
}

QString pad_formatted_line_ends(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (qsizetype k = 0; k + 1 < lines.size(); ++k)
        if (!lines[k].isEmpty() && line_has_formatting(lines[k]))
            lines[k] += u' ';
    return lines.join(u'\n');
}

ListMarker list_marker(QStringView line)
{
    if (line.startsWith(BULLET_PREFIX))
        return {ListMarker::Kind::Bullet, BULLET_PREFIX.size(), {}};
    // A numbered prefix starts with a digit: any other line is answered without the regex,
    // and so is one whose digits are all ASCII, which every reading of \d takes alike.
    qsizetype i = 0;
    if (line.isEmpty() || !QChar::isDigit(detail::next_code_point(line, i)))
        return {};
    qsizetype digits = 0;
    while (digits < line.size() && unsigned(line[digits].unicode() - u'0') < 10u)
        ++digits;
    if (digits > 0 && (digits == line.size() || line[digits].unicode() < 0x80)) {
        if (!line.sliced(digits).startsWith(u". "))
            return {};
        return {ListMarker::Kind::Number, digits + 2, line.first(digits)};
    }
    const QRegularExpressionMatch match =
        NUM_PREFIX_RE.match(line, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return {};
    return {ListMarker::Kind::Number, match.capturedLength(), match.capturedView(1)};
}

bool is_list_line(QStringView line)
{
    return list_marker(line).kind != ListMarker::Kind::None;
}

QList<bool> spaced_lines(const QStringList &lines, const QJsonValue &para_runs)
{
    return detail::spaced_line_flags(QList<QStringView>(lines.cbegin(), lines.cend()), para_runs);
}

namespace detail {

QList<bool> spaced_line_flags(const QList<QStringView> &lines, const QJsonValue &para_runs)
{
    QList<bool> flags(lines.size(), false);
    if (!para_runs.isArray() || para_runs.toArray().isEmpty())
        return flags;
    QList<qsizetype> starts;
    starts.reserve(lines.size());
    qsizetype pos = 0;
    for (QStringView line : lines) {
        starts.append(pos);
        pos += decoded_length(line) + 1;
    }
    const qsizetype total = std::max<qsizetype>(pos - 1, 0);
    // Line starts ascend: each spaced run flags the lines that start inside it. A run that
    // would flag no line that is not flagged already needs no cleaning, and neighbouring runs
    // mostly carry the same spec, which is cleaned once.
    QJsonObject last_spec;
    bool last_spaces = false;
    for (const ParaRun &run : valid_para_runs(para_runs, total)) {
        const auto first = std::lower_bound(starts.cbegin(), starts.cend(), run.start);
        auto last = first;
        bool flags_more = false;
        for (; last != starts.cend() && *last < run.end; ++last)
            flags_more = flags_more || !flags[last - starts.cbegin()];
        if (!flags_more)
            continue;
        if (last_spec.isEmpty() || run.value != last_spec) {
            last_spec = run.value;
            last_spaces = clean_para_spec(QJsonValue(run.value)).has_value();
        }
        if (!last_spaces)
            continue;
        std::fill(flags.begin() + (first - starts.cbegin()), flags.begin() + (last - starts.cbegin()), true);
    }
    return flags;
}

} // namespace detail

} // namespace glyphrun
