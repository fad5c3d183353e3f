#include "window_fit.h"

#include <commonwidgets/screen_room.h>

#include <QWidget>

namespace app {

void show_within_screen(QWidget &window)
{
    const QSize room = commonwidgets::room_on_screen(window);
    if (window.width() <= room.width() && window.height() <= room.height()) {
        window.show();
        return;
    }
    // Restored from maximized, the window takes back the size it had before: one within the room.
    window.resize(window.size().boundedTo(room));
    window.showMaximized();
}

} // namespace app
