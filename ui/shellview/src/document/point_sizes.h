#pragma once
// How point sizes and link addresses are read, shown and chosen in the body editor.

#include "shellview/shellview_export.h"

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace shellview {

// The part of one text fragment inside a selection: editor positions (UTF-16), end excluded,
// and the size in points the fragment is drawn at.
struct SizeSlice {
    int start = 0;
    int end = 0;
    double size = 0;
    friend bool operator==(const SizeSlice &, const SizeSlice &) = default;
};

// The link address behind a URL found in the text: as written when it has an http(s) scheme,
// else with "https://" in front.
SHELLVIEW_TEST_EXPORT QString href_for_match(const QString &matched_text);

// The text of the toolbar size box: one decimal, correctly rounded with exact ties to even,
// without ".0" on whole sizes (12, 10.5). A size that is not finite gives an empty text.
SHELLVIEW_TEST_EXPORT QString fmt_size(double size);

// The size a fragment is drawn at: an emoji picture's rendered size, the format's own point
// size, else the document's default font size.
SHELLVIEW_TEST_EXPORT double fragment_point_size(const QTextCharFormat &fmt, const QTextDocument *doc);

// The drawn size of every fragment slice of the cursor's selection, in document order.
SHELLVIEW_TEST_EXPORT QList<SizeSlice> selection_point_sizes(const QTextCursor &cursor);

// The explicit point size a pasted character format keeps, rounded to the nearest half point
// (halves up), or nothing when it keeps none. default_size is the scratch document's default
// point size (-1 when that is set in pixels).
SHELLVIEW_TEST_EXPORT std::optional<double> pasted_point_size(const QTextCharFormat &src_fmt, double default_size);

} // namespace shellview
