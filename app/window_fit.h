#pragma once
// Showing a top-level window on a screen that may be smaller than the window.

#include <QSize>

class QWidget;

namespace app {

// The room the window has on its screen: the screen's available area less the title bar that the
// window manager keeps above even a maximized window.
QSize room_on_screen(const QWidget &window);

// Shows the window at its own size where the screen has room for it, and maximized where it has
// not: opened larger than the screen, its right part (the editor's Save button) would lie off it.
void show_within_screen(QWidget &window);

} // namespace app
