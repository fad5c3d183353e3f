#pragma once
// The room a top-level window has on its screen, and opening a window within it: on a laptop
// screen at 150 % (1280 x 720 points, less the task bar) a window sized for a wide screen would
// run off its foot.

#include "commonwidgets/commonwidgets_export.h"

#include <QSize>

class QWidget;

namespace commonwidgets {

// The room the window has on its screen: the screen's available area (without the task bar) less
// the title bar that the window manager keeps above even a maximized window. A window not shown
// yet that has a parent opens over it, so its parent's screen counts.
COMMONWIDGETS_EXPORT QSize room_on_screen(const QWidget &window);

// Lowers the window's least size as far as the room asks, and never below what its controls need.
COMMONWIDGETS_EXPORT void lower_least_size_to(QWidget &window, QSize room);

// Makes a window that would open larger than the room on its screen open at the room's size,
// keeping its layout: its least size is lowered only as far as the room asks and never below what
// its controls need. A window that fits is left as it is.
COMMONWIDGETS_EXPORT void fit_to_room(QWidget &window);

} // namespace commonwidgets
