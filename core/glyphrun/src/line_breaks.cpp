#include <glyphrun/line_breaks.h>

#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/separators.h>

#include "code_points.h"
#include "unicode_space.h"

namespace glyphrun {
namespace {

constexpr char16_t NBSP = 0xA0;
constexpr char16_t LINE_SEPARATOR = 0x2028;

// Nothing but white space, and no soft break: a line holding only U+2028 shows a break.
bool is_blank(QStringView line)
{
    for (QChar c : line)
        if (c == LINE_SEPARATOR || !detail::is_unicode_space(c.unicode()))
            return false;
    return true;
}

// n times U+00A0 U+2028.
QString pairs(qsizetype n)
{
    QString gap;
    gap.reserve(2 * n);
    for (qsizetype k = 0; k < n; ++k)
        gap += u"\u00a0\u2028";
    return gap;
}

// The body with text in place of source and its run lists moved along with the splices.
SnippetBody moved(const QString &source, const QList<Splice> &splices, const SnippetBody &body,
                  const QString &text)
{
    const QList<QJsonArray> runs =
        shift_runs(source, splices, {body.font_runs, body.size_runs, body.link_runs, body.para_runs});
    return {text, runs[0], runs[1], runs[2], runs[3]};
}

// Runs of U+00A0 that end a line after other text are cut; each becomes the strip
// (start, end, 1) over the line's no-break spaces and its "\n".
QString cut_trailing_nbsp(const QString &text, QList<Splice> &strips)
{
    if (!text.contains(u"\u00a0\n"))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype point = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == NBSP && i > 0 && text[i - 1] != NBSP && text[i - 1] != LINE_SEPARATOR && text[i - 1] != u'\n') {
            qsizetype j = i;
            while (j < text.size() && text[j] == NBSP)
                ++j;
            if (j < text.size() && text[j] == u'\n') {
                strips.append({point, point + (j - i) + 1, 1});
                out += u'\n';
                point += j - i + 1;
                i = j + 1;
                continue;
            }
            out += QStringView(text).mid(i, j - i);
            point += j - i;
            i = j;
            continue;
        }
        out += c;
        point += !c.isLowSurrogate();
        ++i;
    }
    return out;
}

// Decoding keeps "•", U+2500 and decimal digits (styled digits become ASCII ones) and makes
// none of them from anything else, and it skips underline marks at the start of a line: a
// line that starts otherwise can be neither a list line nor a separator line once decoded.
bool may_decode_to_list_or_rule(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == QChar(UL))
        ++i;
    if (i == line.size())
        return false;
    const char32_t first = detail::next_code_point(line, i);
    return first == 0x2022 || first == 0x2500 || QChar::isDigit(first);
}

// Enter between two ordinary lines becomes a soft break; it stays a paragraph break next
// to a list line, a separator line or a line with paragraph spacing.
QString enter_as_soft_break(const QString &text, const QList<bool> &spaced)
{
    if (!ENTER_AS_SOFT_BREAK || !text.contains(u'\n'))
        return text;
    const QStringList lines = text.split(u'\n');
    QList<bool> own_para;
    own_para.reserve(lines.size());
    for (const QString &line : lines) {
        bool list_or_rule = false;
        if (may_decode_to_list_or_rule(line)) {
            const QString plain = decode_runs(line).plain;
            list_or_rule = is_list_line(plain) || is_separator_line(plain);
        }
        own_para.append(list_or_rule);
    }
    QString out = lines[0];
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
        const bool paragraph = own_para[k] || own_para[k + 1] || spaced.value(k) || spaced.value(k + 1);
        out += paragraph ? QChar(u'\n') : QChar(LINE_SEPARATOR);
        out += lines[k + 1];
    }
    return out;
}

} // namespace

SnippetBody protect_line_breaks_ex(const SnippetBody &body, bool enter_as_soft, const QList<bool> &spaced_flags)
{
    const QString &text = body.encoded_text;
    const QStringList lines = text.split(u'\n');
    const qsizetype n = lines.size();
    if (n < 2)
        return body;

    const QList<bool> spaced = spaced_flags.size() == n ? spaced_flags : spaced_lines(lines, body.para_runs);
    QList<bool> own_para, blank;
    QList<qsizetype> line_pos, line_len;
    qsizetype pos = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const QString &line = lines[k];
        own_para.append(is_list_line(line) || is_separator_line(line) || spaced[k]);
        blank.append(is_blank(line));
        line_pos.append(pos);
        line_len.append(detail::code_point_count(line));
        pos += line_len[k] + 1;
    }

    // Runs of blank lines become gaps of no-break spaces and soft breaks.
    QString out = lines[0];
    QList<bool> kept{spaced[0]};
    QList<Splice> splices;
    for (qsizetype i = 0; i < n - 1;) {
        const qsizetype nxt = i + 1;
        if (own_para[i] || own_para[nxt] || !blank[nxt]) {
            out += u'\n' + lines[nxt];
            kept.append(spaced[nxt]);
            i = nxt;
            continue;
        }
        qsizetype j = nxt;
        while (j < n - 1 && blank[j] && !own_para[j + 1])
            ++j;
        const qsizetype line_end = line_pos[i] + line_len[i];
        if (j < n - 1 && blank[j] && own_para[j + 1]) {
            // The break before a line that keeps its own paragraph stays.
            const QString gap = pairs(j - i + 1).chopped(1);  // U+00A0, then (U+2028 U+00A0) j - i times
            splices.append({line_end, line_pos[j], gap.size()});
            splices.append({line_pos[j], line_pos[j] + line_len[j], 0});
            out += gap + u'\n' + lines[j + 1];
            kept.append(spaced[j + 1]);
            i = j + 1;
        } else {
            const QString gap = pairs(j - i + (blank[j] ? 1 : 0));
            splices.append({line_end, line_pos[j], gap.size()});
            out += gap + lines[j];
            i = j;
        }
    }

    SnippetBody result = body;
    if (!splices.isEmpty())
        result = moved(text, splices, body, out);

    QList<Splice> strips;
    const QString cut = cut_trailing_nbsp(result.encoded_text, strips);
    if (!strips.isEmpty())
        result = moved(result.encoded_text, strips, result, cut);

    if (enter_as_soft)
        result.encoded_text = enter_as_soft_break(result.encoded_text, kept);
    return result;
}

SnippetBody protect_line_breaks(const QString &text, const QJsonArray &font_runs, const QJsonArray &size_runs,
                                const QJsonArray &link_runs, bool enter_as_soft)
{
    return protect_line_breaks_ex({text, font_runs, size_runs, link_runs, {}}, enter_as_soft);
}

} // namespace glyphrun
