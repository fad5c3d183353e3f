#include "window/content_size_follower.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

namespace musedeck {

ContentSizeFollower::ContentSizeFollower(QScrollArea *scroll) : QObject(scroll), scroll_(scroll)
{
    scroll->widget()->installEventFilter(this);
}

// The widget's layout has just been asked to recompute: once it has, the scroll area measures the
// widget again.
bool ContentSizeFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == scroll_->widget())
        QCoreApplication::postEvent(scroll_, new QEvent(QEvent::LayoutRequest));
    return false;
}

} // namespace musedeck
