#pragma once
// Drawing a long text shortened to its room lays the whole text out first: a name a file holds at
// a megabyte took seconds each time it was drawn or measured. Only the start of a text is ever
// shown, so only the start is laid out.

#include "commonwidgets/commonwidgets_export.h"

#include <QString>

class QFontMetrics;

namespace commonwidgets {

// The most characters of a text that are laid out: far more than any row or button shows.
inline constexpr qsizetype DRAWN_CHARACTERS = 1000;

// The text's first most characters (never half a surrogate pair), or the text when it is no longer.
COMMONWIDGETS_EXPORT QString drawn_start(const QString &text, qsizetype most = DRAWN_CHARACTERS);

// The text shortened with an ellipsis at its end to fit width, as QFontMetrics::elidedText does,
// laying out its start only. A text longer than its start always ends in an ellipsis.
COMMONWIDGETS_EXPORT QString elided_start(const QFontMetrics &metrics, const QString &text, int width);

} // namespace commonwidgets
