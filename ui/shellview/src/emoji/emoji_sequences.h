#pragma once
// The emoji sequences of Unicode's list that the body shows as one picture each (skin tones,
// joined sequences, flags, keycaps), read once per process from data/emoji_sequences.txt.

#include "shellview/shellview_export.h"

#include <QString>
#include <QStringList>

namespace shellview {

// Every sequence of the file, in file order; read on the first call and shared afterwards (also
// when empty). GUI thread only.
SHELLVIEW_TEST_EXPORT const QStringList &unicode_emoji_sequences();

namespace detail {

// The uncached reader: one sequence a line as code points in hexadecimal, "#" starts a comment.
// A line that is not a sequence of valid code points is skipped.
SHELLVIEW_TEST_EXPORT QStringList read_emoji_sequences(const QString &path);

} // namespace detail
} // namespace shellview
