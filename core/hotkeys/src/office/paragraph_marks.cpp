/*
 * Walks the snippet's plain text line by line, in code-point indices that word_position turns into
 * Word positions. It stamps the paragraph mark after each line with the size and family found at a
 * reference character. It then stamps each run of gap characters from the character before the
 * run. If neither the size runs nor the font runs give anything usable, nothing is touched.
 */
#include "paragraph_marks.h"

#include <glyphrun/unicode_space.h>

#include <algorithm>
#include <optional>

namespace hotkeys {

namespace {

using glyphrun::is_unicode_space;

// The first run whose half-open range from start to end holds the index wins; if none does, the
// result is nullopt.
template <typename Run>
std::optional<decltype(Run::value)> value_at(const QList<Run> &runs, qsizetype index)
{
    for (const Run &run : runs) {
        if (run.start <= index && index < run.end)
            return run.value;
    }
    return std::nullopt;
}

struct Stamp {
    std::optional<double> size;
    std::optional<QString> family;
};

Stamp stamp_at(const QList<glyphrun::SizeRun> &sizes, const QList<glyphrun::FontRun> &fonts, qsizetype ref)
{
    Stamp stamp{value_at(sizes, ref), value_at(fonts, ref)};
    // An empty family name counts as no family, so the mark's font name is left untouched.
    if (stamp.family && stamp.family->isEmpty())
        stamp.family.reset();
    return stamp;
}

void apply(const platform::Object &range, const Stamp &stamp)
{
    // With nothing to stamp, the Font object is not even fetched.
    if (!stamp.size && !stamp.family)
        return;
    const platform::Object font = range.get_object(u"Font");
    if (stamp.size)
        font.put(u"Size", *stamp.size);
    if (stamp.family)
        font.put(u"Name", stamp.family->toStdU16String());
}

bool is_gap(char32_t c)
{
    return c == 0x00A0 || c == 0x2028;
}

} // namespace

void stamp_paragraph_marks(const platform::Object &doc, qint64 start, const QString &plain,
                           const QList<PlainLine> &lines, const QJsonArray &font_runs,
                           const QJsonArray &size_runs)
{
    const QList<uint> chars = plain.toUcs4();
    const qsizetype n = chars.size();
    const QList<glyphrun::SizeRun> sizes = usable_size_runs(size_runs, n);
    const QList<glyphrun::FontRun> fonts = usable_font_runs(font_runs, n);
    if (sizes.isEmpty() && fonts.isEmpty())
        return;

    // Paragraph marks: each takes what its line's last character has; a blank line takes what
    // the last non-blank line took, or before any, the first character that is not blank.
    std::optional<qsizetype> ref;
    qsizetype pos = 0;
    for (const PlainLine &line : lines) {
        const qsizetype end = pos + line.length;
        // A line is blank when every character is a Unicode space, so an empty line is blank too.
        const bool blank = std::all_of(chars.begin() + pos, chars.begin() + end,
                                       [](uint c) { return is_unicode_space(c); });
        if (!blank) {
            // The line's last character: for a line "ab" at pos 0, end is 2 and ref is 1. Later
            // blank lines reuse this ref.
            ref = end - 1;
        } else if (!ref) {
            // Before any non-blank line, the first character that is not a space, newline or
            // no-break space serves. If there is none, ref stays unset and the mark is left alone.
            for (qsizetype i = 0; i < n; ++i) {
                if (chars[i] != u' ' && chars[i] != u'\n' && chars[i] != 0x00A0) {
                    ref = i;
                    break;
                }
            }
        }
        if (ref) {
            const Stamp stamp = stamp_at(sizes, fonts, *ref);
            try {
                // end indexes the newline after the line, which Word holds as the paragraph mark.
                const qint64 p = word_position(start, plain, end);
                const platform::Object mark = word_range(doc, p, p + 1);
                // Only a real paragraph mark is stamped. The last line has no newline after it, so
                // its position is skipped here.
                if (mark.get(u"Text") == platform::Value(u"\r"))
                    apply(mark, stamp);
            } catch (const platform::AutomationError &) {
                // Word refused this mark: the next line goes on.
            }
        }
        // Steps over the one newline after the line, so pos lands on the next line's first
        // character.
        pos = end + 1;
    }

    // Runs of no-break spaces and soft breaks take the character before them.
    for (qsizetype k = 0; k < n;) {
        if (!is_gap(chars[k])) {
            ++k;
            continue;
        }
        qsizetype j = k;
        while (j < n && is_gap(chars[j]))
            ++j;
        // Walks back past gaps and newlines to the character the run follows. For "b", newline,
        // two gaps, "c", with k at 3, r goes from 2 to 1 and the run takes the stamp of "b". A run
        // at the very start has no such character and is skipped.
        qsizetype r = k - 1;
        while (r >= 0 && (is_gap(chars[r]) || chars[r] == u'\n'))
            --r;
        if (r >= 0) {
            const Stamp stamp = stamp_at(sizes, fonts, r);
            try {
                apply(word_range(doc, word_position(start, plain, k), word_position(start, plain, j)), stamp);
            } catch (const platform::AutomationError &) {
                // Word refused this run: the next one goes on.
            }
        }
        k = j;
    }
}

} // namespace hotkeys
