#include "librarian/wheel_boundary_filter.h"

#include <QWheelEvent>
#include <QWidget>

namespace musedeck {
namespace {

// Reaches a widget's own (protected) wheel handler; the call still dispatches virtually.
struct WheelHandler : QWidget {
    using QWidget::wheelEvent;
};

} // namespace

bool WheelBoundaryFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    (widget->*&WheelHandler::wheelEvent)(static_cast<QWheelEvent *>(event));
    event->accept();
    return true;
}

} // namespace musedeck
