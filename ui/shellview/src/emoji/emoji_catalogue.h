#pragma once
// The emoji the editor knows, grouped into categories, read once per process from
// data/emojis_raw.json (or, when that yields no category, data/emojis.json).

#include "shellview/shellview_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shellview {

struct EmojiEntry {
    QString c; // the emoji: one or more code points
    QString k; // its name as stored
    friend bool operator==(const EmojiEntry &, const EmojiEntry &) = default;
};

struct EmojiCategory {
    QString name;
    QString icon; // the emoji on the category's picker button
    QList<EmojiEntry> emojis;
    friend bool operator==(const EmojiCategory &, const EmojiCategory &) = default;
};

using EmojiCategories = QList<EmojiCategory>;

// The catalogue, read on the first call and shared afterwards (also when empty). GUI thread only.
SHELLVIEW_TEST_EXPORT const EmojiCategories &load_emoji_categories();
// Every distinct emoji of the catalogue that plain text may be turned into, longest first.
SHELLVIEW_TEST_EXPORT const QStringList &known_emoji_chars();

namespace detail {

// Far more than Unicode's emoji (about 3,700 with every skin tone, in 10 groups): a catalogue
// beyond these is cut, as a page of all its buttons kept the window busy for minutes, the icons
// of all its emoji took gigabytes, and a row of its category buttons could not be used.
inline constexpr qsizetype MAX_EMOJI_ENTRIES = 5000;
inline constexpr qsizetype MAX_EMOJI_CATEGORIES = 32;
// Longer than any emoji (the longest of Unicode's list, a kiss of two people with skin tones, has
// 10 code points): such a text is left out, as its icon took seconds to draw.
inline constexpr qsizetype MAX_EMOJI_CODE_POINTS = 32;

// Uncached readers behind the two above, for a given pair of data files.
SHELLVIEW_TEST_EXPORT EmojiCategories read_emoji_categories(const QString &raw_path, const QString &fallback_path);
SHELLVIEW_TEST_EXPORT QStringList emoji_chars_of(const EmojiCategories &categories);

} // namespace detail
} // namespace shellview
