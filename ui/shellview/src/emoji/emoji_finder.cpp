/*
 * Builds a longest-match lookup over a list of emoji and scans text with it. The constructor fills
 * a bitset of first UTF-16 units, a list of lengths per first code point sorted longest first, and
 * a set of the strings. match_at consults them in that order. find_all steps by a match or by one
 * unit. picture_emoji_finder builds one shared finder from the catalogue plus Unicode's sequences.
 */
#include "emoji/emoji_finder.h"

#include "common/constants.h"
#include "common/text_units.h"
#include "emoji/emoji_catalogue.h"
#include "emoji/emoji_sequences.h"

#include <glyphrun/code_points.h>

#include <algorithm>
#include <functional>

namespace shellview {
namespace {

char32_t code_point_at(QStringView text, qsizetype i)
{
    // The advanced index stays local; only the code point at i is used.
    return glyphrun::next_code_point(text, i);
}

} // namespace

EmojiFinder::EmojiFinder(const QStringList &emojis)
{
    for (const QString &each : emojis) {
        // Lone surrogates read as U+FFFD, as they do in the text searched.
        const QString emoji = detail::valid_utf16(each);
        if (emoji.isEmpty())
            continue;
        first_units_.set(emoji[0].unicode());
        QList<qsizetype> &lengths = lengths_[code_point_at(emoji, 0)];
        // std::greater keeps the list descending: with {4, 2}, a 3 goes between them, and a second
        // 4 is found and not inserted.
        const auto at = std::lower_bound(lengths.begin(), lengths.end(), emoji.size(), std::greater<>());
        if (at == lengths.end() || *at != emoji.size())
            lengths.insert(at, emoji.size());
        emojis_.insert(emoji);
    }
}

qsizetype EmojiFinder::match_at(QStringView text, qsizetype i) const
{
    // Most characters begin no emoji at all: one bit says so.
    if (!first_units_[text[i].unicode()])
        return 0;
    const auto lengths = lengths_.constFind(code_point_at(text, i));
    if (lengths == lengths_.cend())
        return 0;
    for (const qsizetype length : *lengths) {
        // The first length that fits and names a known emoji is the longest; fromRawData wraps the
        // units without copying them.
        if (length <= text.size() - i && emojis_.contains(QString::fromRawData(text.constData() + i, length)))
            return length;
    }
    return 0;
}

QList<EmojiMatch> EmojiFinder::find_all(QStringView text) const
{
    QList<EmojiMatch> matches;
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype length = first_units_[text[i].unicode()] ? match_at(text, i) : 0) {
            matches.append({i, length});
            i += length;
        } else {
            ++i;
        }
    }
    return matches;
}

const EmojiFinder &picture_emoji_finder()
{
    // The lambda runs once, on the first call.
    static const EmojiFinder finder = [] {
        QStringList emojis = known_emoji_chars();
        for (const QString &sequence : unicode_emoji_sequences()) {
            if (!detail::EMOJI_AUTOCONVERT_EXCLUDE.contains(sequence))
                emojis.append(sequence);
        }
        return EmojiFinder(emojis);
    }();
    return finder;
}

} // namespace shellview
