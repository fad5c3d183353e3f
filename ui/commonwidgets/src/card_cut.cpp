#include "commonwidgets/card_cut.h"

#include <platform/desktop.h>

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>

namespace commonwidgets {

bool see_through_shows_black()
{
    static const bool black =
        QGuiApplication::platformName() == QLatin1String("xcb") && !platform::desktop_shows_translucency();
    return black;
}

QRegion card_region(const QRectF &card, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    return QRegion(shape.toFillPolygon().toPolygon());
}

} // namespace commonwidgets
