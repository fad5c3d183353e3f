#include "window_fit.h"

#include <QScreen>
#include <QWidget>

namespace app {

namespace {

// Room for a title bar, which the window's size does not count; Windows' is about 30 points.
constexpr int TITLE_BAR_ROOM = 40;

} // namespace

QSize room_on_screen(const QWidget &window)
{
    const QScreen *screen = window.screen();
    return screen ? screen->availableSize() - QSize(0, TITLE_BAR_ROOM) : window.size();
}

void show_within_screen(QWidget &window)
{
    const QSize room = room_on_screen(window);
    if (window.width() <= room.width() && window.height() <= room.height())
        window.show();
    else
        window.showMaximized();
}

} // namespace app
