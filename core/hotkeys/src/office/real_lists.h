#pragma once
// Bullet ("• ") and numbered ("1. ") lines written into Word become real Word lists: the breaks
// around each item become paragraph marks, the literal prefixes are deleted and Word's default
// bullet or number format is applied, with no space before or after the items.

#include "word_text.h"

#include <hotkeys/hotkeys_export.h>

namespace hotkeys {

// A prefix deleted from the text as written: its UTF-16 offset from the insertion start (in the
// text before any deletion) and the UTF-16 units removed.
struct Strip {
    qint64 position = 0;
    qint64 units = 0;
    friend bool operator==(const Strip &, const Strip &) = default;
};

// True for a list line that holds only its marker: once the marker goes, the item's paragraph
// begins where its text would end, and a range that ends there leaves that paragraph out.
bool is_empty_item(const QString &line);

// doc received plain at start. Groups are handled from the last to the first, each under one
// guard (a failure ends that group's work only); the strips made come back in the order made,
// positions strictly decreasing. No Word call without a list line.
HOTKEYS_TEST_EXPORT QList<Strip> apply_real_lists(const platform::Object &doc, qint64 start, const QString &plain);

// A UTF-16 offset of the text as written, moved back by every strip strictly before it.
HOTKEYS_TEST_EXPORT qint64 adjusted(const QList<Strip> &strips, qint64 utf16_pos);

// adjusted(), except that an offset inside a deleted prefix lands where the prefix was: moved
// back by the whole prefix it would reach the line above, or the text before the insertion.
qint64 adjusted_outside_prefixes(const QList<Strip> &strips, qint64 utf16_pos);

} // namespace hotkeys
