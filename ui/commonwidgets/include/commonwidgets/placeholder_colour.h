#pragma once
// Placeholder text in a colour of its own. A style sheet's "color" also sets the placeholder, at
// half that colour's opacity, which is too faint to read; the palette can give it a readable one.

#include "commonwidgets/commonwidgets_export.h"

#include <QColor>

class QWidget;

namespace commonwidgets {

// The placeholder text of the sign-in and profile windows in the dark theme.
inline const QColor DARK_PLACEHOLDER_COLOUR(0xA3, 0xA3, 0xBA);

// Gives every line edit, text edit and combo box inside window (and window itself, when it is
// one) the placeholder colour, and keeps it: polishing a widget with a style sheet, as a change of
// its style sheet or of a property its rules select on does, puts the faint colour back, so the
// colour is put right again each time. Calling it again for a widget changes its colour.
COMMONWIDGETS_EXPORT void set_placeholder_colour(QWidget *window, const QColor &colour);

} // namespace commonwidgets
