#pragma once
// Placeholder text in a colour of its own. A style sheet's "color" also sets the placeholder, at
// half that colour's opacity, which is too faint to read; the palette can give it a readable one.

#include "commonwidgets/commonwidgets_export.h"

#include <QColor>

class QWidget;

namespace commonwidgets {

// Gives every line edit and combo box inside window (and window itself, when it is one) the
// placeholder colour.
// Call it after the window's style sheet is set; a later change of a widget's style sheet resets
// its palette, so call it for that widget again.
COMMONWIDGETS_EXPORT void set_placeholder_colour(QWidget *window, const QColor &colour);

} // namespace commonwidgets
