#pragma once
// Showing a top-level window on a screen that may be smaller than the window.

class QWidget;

namespace app {

// Shows the window at its own size where the screen has room for it, and maximized where it has
// not: opened larger than the screen, its right part (the editor's Save button) would lie off it.
// Restored from maximized, it takes a size within the room, as far as its least size allows.
void show_within_screen(QWidget &window);

} // namespace app
