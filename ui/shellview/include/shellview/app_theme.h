#pragma once
// The application's light or dark look.

#include "shellview/shellview_export.h"

namespace shellview {

// Applies the application style sheet of the theme and the two palette colours that a style
// sheet cannot set without spoiling placeholders: the text and the placeholder of line edits.
// Without the theme's files the application keeps Qt's own look.
SHELLVIEW_EXPORT void apply_app_theme(bool dark);

} // namespace shellview
