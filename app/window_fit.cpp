#include "window_fit.h"

#include <commonwidgets/screen_room.h>

#include <QWidget>

namespace app {

void show_within_screen(QWidget &window)
{
    const QSize room = commonwidgets::room_on_screen(window);
    if (window.width() <= room.width() && window.height() <= room.height())
        window.show();
    else
        window.showMaximized();
}

} // namespace app
