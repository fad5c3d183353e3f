/*
 * Turns runs of consecutive list-marked lines, already written in Word, into Word's own bulleted
 * or numbered lists. The text's line breaks around each group become paragraph marks, the typed
 * markers are deleted, and Word's default list format is applied. Groups are handled from last to
 * first, so edits never shift a group still to come. Each deleted prefix is returned as a strip,
 * in pre-deletion UTF-16 units relative to start, and adjusted maps such positions onto the text
 * after deletion.
 */
#include "real_lists.h"

#include <glyphrun/code_points.h>
#include <glyphrun/positions.h>

namespace hotkeys {

namespace {

using ListKind = glyphrun::ListMarker::Kind;

ListKind kind_of(const QString &line)
{
    return glyphrun::list_marker(line).kind;
}

// The prefix to delete, in UTF-16 units as Word counts them: a sans-serif bold digit is two.
qint64 prefix_units(const QString &line)
{
    return glyphrun::list_marker(line).length;
}

struct Group {
    ListKind kind;
    qsizetype first;
    qsizetype last;
};

QList<Group> list_groups(const QList<PlainLine> &lines, const QList<ListKind> &kinds)
{
    QList<Group> groups;
    ListKind current = ListKind::None;
    qsizetype first = 0;
    for (qsizetype i = 0; i <= lines.size(); ++i) {
        const ListKind kind = i < lines.size() ? kinds[i] : ListKind::None;
        if (i == lines.size() || kind != current) {
            if (current != ListKind::None)
                groups.append({current, first, i - 1});
            current = kind;
            first = i;
        }
    }
    return groups;
}

// The new mark takes the size and family of the character it follows.
void copy_font_onto_mark(const platform::Object &doc, qint64 p)
{
    try {
        const platform::Object source = word_range(doc, p - 1, p).get_object(u"Font");
        const platform::Object mark = word_range(doc, p, p + 1).get_object(u"Font");
        mark.put(u"Size", source.get(u"Size"));
        const platform::Value name = source.get(u"Name");
        if (!(name.kind() == platform::Value::Kind::String && name.as_string().empty()))
            mark.put(u"Name", name);
    } catch (const platform::AutomationError &) {
        // The mark keeps Word's formatting; the group goes on.
    }
}

void make_list(const platform::Object &doc, qint64 start, const QString &plain, const QList<PlainLine> &lines,
               const Group &group, QList<Strip> &strips)
{
    const qsizetype length = glyphrun::code_point_count(plain);
    // Starting one line before the group turns the break that ends that line into a paragraph mark
    // too, so the group stands in paragraphs of its own. A break at or past the text's end does
    // not exist and is skipped.
    for (qsizetype li = group.first - 1; li <= group.last; ++li) {
        if (li < 0)
            continue;
        const qsizetype brk = lines[li].start + lines[li].length;
        if (brk >= length)
            continue;
        const qint64 p = word_position(start, plain, brk);
        // One character replaces one, so later positions stay valid.
        word_range(doc, p, p + 1).put(u"Text", u"\r");
        // Only marks that end the group's lines copy a font. The check p > start keeps the source
        // character inside the snippet.
        if (li >= group.first && p > start)
            copy_font_onto_mark(doc, p);
    }

    qint64 removed = 0;
    // Prefixes are deleted from the last line first, so each line's start is still at its original
    // position when its turn comes.
    for (qsizetype li = group.last; li >= group.first; --li) {
        const qint64 units = prefix_units(lines[li].text);
        const qint64 s = word_position(start, plain, lines[li].start);
        word_range(doc, s, s + units).put(u"Text", u"");
        removed += units;
        strips.append({s - start, units});
    }

    const qint64 g_start = word_position(start, plain, lines[group.first].start);
    // The group's end moves left by every prefix deleted inside it.
    qint64 g_end = word_position(start, plain, lines[group.last].start + lines[group.last].length) - removed;
    if (is_empty_item(lines[group.last].text))
        ++g_end; // the range takes the item's first character, so its paragraph counts
    const platform::Object range = word_range(doc, g_start, g_end);
    range.get_object(u"ListFormat")
        .call(group.kind == ListKind::Bullet ? u"ApplyBulletDefault" : u"ApplyNumberDefault");
    const platform::Object format = range.get_object(u"ParagraphFormat");
    // The list's paragraphs get no extra spacing before or after.
    format.put(u"SpaceBefore", 0);
    format.put(u"SpaceAfter", 0);
}

} // namespace

bool is_empty_item(const QString &line)
{
    const glyphrun::ListMarker marker = glyphrun::list_marker(line);
    return marker.kind != ListKind::None && marker.length == line.size();
}

QList<Strip> apply_real_lists(const platform::Object &doc, qint64 start, const QString &plain)
{
    const QList<PlainLine> lines = plain_lines(plain);
    QList<ListKind> kinds;
    for (const PlainLine &line : lines)
        kinds.append(kind_of(line.text));
    const QList<Group> groups = list_groups(lines, kinds);

    QList<Strip> strips;
    // Last group first, so the positions of earlier groups are untouched by the edits.
    for (auto group = groups.crbegin(); group != groups.crend(); ++group) {
        try {
            make_list(doc, start, plain, lines, *group, strips);
        } catch (const platform::AutomationError &) {
            // Word refused this group; the strips it made stay, the group before it follows.
        }
    }
    return strips;
}

qint64 adjusted(const QList<Strip> &strips, qint64 utf16_pos)
{
    // Every strip that begins before the position takes its units off it. Strips at 0 and 10, of 2
    // units each, map 12 to 8.
    qint64 result = utf16_pos;
    for (const Strip &strip : strips) {
        if (strip.position < utf16_pos)
            result -= strip.units;
    }
    return result;
}

qint64 adjusted_outside_prefixes(const QList<Strip> &strips, qint64 utf16_pos)
{
    for (const Strip &strip : strips) {
        // A position inside a deleted prefix maps to where that prefix was: with a strip at 10 of
        // 3 units, 11 maps as 10 does.
        if (strip.position < utf16_pos && utf16_pos < strip.position + strip.units)
            return adjusted(strips, strip.position);
    }
    return adjusted(strips, utf16_pos);
}

} // namespace hotkeys
