#pragma once
// The application's light or dark look.

#include "shellview/shellview_export.h"

namespace shellview {

// Applies the application style sheet of the theme and the palette colours that a style sheet
// cannot set without side effects: the text and placeholder of line edits (a style sheet's would
// make placeholders too faint), the text and selection of text boxes and the separator lines of
// the body (a style sheet's would make Qt draw those lines in a shade of the body's background).
// Without the theme's files the application keeps Qt's own look.
SHELLVIEW_EXPORT void apply_app_theme(bool dark);

} // namespace shellview
