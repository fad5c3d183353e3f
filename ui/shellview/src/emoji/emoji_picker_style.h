#pragma once
// The emoji picker's own look: its style sheet in a dark or a light palette, and which of the two
// the user's settings ask for.

#include "shellview/shellview_export.h"

#include <QJsonObject>
#include <QString>

namespace shellview {

// The theme the settings choose, and dark while they choose none (an unreadable settings file
// reads as an empty object).
SHELLVIEW_TEST_EXPORT bool emoji_picker_dark(const QJsonObject &settings);

// The picker's style sheet: the popup, its category and emoji buttons, the search field and the
// page scroll bars.
SHELLVIEW_TEST_EXPORT QString emoji_style(bool dark);

// The colours of a palette that the picker sets outside its style sheet. The search field's
// text colours go into its palette: a style sheet's text colour would also set the placeholder's,
// half transparent and too faint to read.
struct EmojiPickerColours {
    QString page;        // background of the pages and grids
    QString separator;   // the line between the category row and the pages
    QString search_text; // what the user types into the search field
    QString placeholder; // the search field's placeholder text
};

EmojiPickerColours emoji_picker_colours(bool dark);

} // namespace shellview
