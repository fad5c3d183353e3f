#include "commonwidgets/screen_room.h"

#include <QScreen>
#include <QWidget>

namespace commonwidgets {
namespace {

// Room for a title bar, which the window's size does not count; Windows' is about 30 points.
constexpr int TITLE_BAR_ROOM = 40;

const QScreen *screen_to_open_on(const QWidget &window)
{
    if (!window.isVisible() && window.parentWidget())
        return window.parentWidget()->screen();
    return window.screen();
}

} // namespace

QSize room_on_screen(const QWidget &window)
{
    const QScreen *screen = screen_to_open_on(window);
    return screen ? screen->availableSize() - QSize(0, TITLE_BAR_ROOM) : window.size();
}

void lower_least_size_to(QWidget &window, QSize room)
{
    // A fixed width stays fixed: a long label in the window is cut rather than widening it past the screen.
    window.setMinimumSize(
        window.minimumSize().boundedTo(room).expandedTo(window.minimumSizeHint()).boundedTo(window.maximumSize()));
}

void fit_to_room(QWidget &window)
{
    const QSize room = room_on_screen(window);
    // A window never resized takes its size hint when it shows, but not less than its least size.
    const QSize opening =
        window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint().expandedTo(window.minimumSize());
    if (opening.width() <= room.width() && opening.height() <= room.height())
        return;
    lower_least_size_to(window, room);
    window.resize(opening.boundedTo(room));
}

} // namespace commonwidgets
