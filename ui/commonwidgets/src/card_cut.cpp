#include "commonwidgets/card_cut.h"

#include <platform/desktop.h>

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>

namespace commonwidgets {

bool see_through_shows_black()
{
    // Asked afresh for every window: a compositing manager may start or stop while the program
    // runs (switched off in the desktop's settings, or restarted after a crash).
    return QGuiApplication::platformName() == QLatin1String("xcb") && !platform::desktop_shows_translucency();
}

QRegion card_region(const QRectF &card, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    return QRegion(shape.toFillPolygon().toPolygon());
}

} // namespace commonwidgets
