#include "window_fit.h"

#include <QScreen>
#include <QWidget>

namespace app {

void show_within_screen(QWidget &window)
{
    const QScreen *screen = window.screen();
    const QSize room = screen ? screen->availableSize() : window.size();
    if (window.width() <= room.width() && window.height() <= room.height())
        window.show();
    else
        window.showMaximized();
}

} // namespace app
