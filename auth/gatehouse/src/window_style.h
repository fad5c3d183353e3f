#pragma once
// The look of the sign-in windows: the style sheet styles/qss/global.qss set on the window itself,
// in the user's theme.

class QWidget;

namespace gatehouse {

// Sets the window's "theme" property to the user's theme ("dark" or "light", from the per-user
// settings) and the style sheet file's text as its own style sheet; a file that cannot be read
// leaves Qt's look. Call once the window's widgets exist.
void apply_window_style(QWidget *window);

} // namespace gatehouse
