#pragma once
// Finds the emoji in a text that the body shows as pictures: at each place the longest known
// emoji, so a skin-tone, joined, flag or keycap sequence is one match and never its parts.

#include "shellview/shellview_export.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <bitset>

namespace shellview {

// A stretch of UTF-16 units of the searched text.
struct EmojiMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const EmojiMatch &, const EmojiMatch &) = default;
};

// The emoji by their first code point, each with the lengths of the emoji that begin with it,
// longest first: the longest emoji at a place is found by a few lookups there.
class SHELLVIEW_TEST_EXPORT EmojiFinder {
public:
    explicit EmojiFinder(const QStringList &emojis);

    bool empty() const { return emojis_.isEmpty(); }
    // The length in units of the longest emoji that starts at i, or 0. text must be valid UTF-16.
    qsizetype match_at(QStringView text, qsizetype i) const;
    // Every emoji of text, left to right, each taken whole where the one before it ends.
    QList<EmojiMatch> find_all(QStringView text) const;

private:
    std::bitset<0x10000> first_units_;
    QHash<char32_t, QList<qsizetype>> lengths_;
    QSet<QString> emojis_;
};

// The finder over the catalogue's known emoji and every emoji sequence of Unicode's list but
// those never turned into pictures; built on the first call. GUI thread only.
SHELLVIEW_TEST_EXPORT const EmojiFinder &picture_emoji_finder();

} // namespace shellview
