#pragma once
// Where every widget of a window stands, after its layout has done its work: compared before and
// after a change, it shows whether the change moved or resized anything in the window.

#include <QLayout>
#include <QList>
#include <QRect>
#include <QWidget>

// The rectangles, in window coordinates, of the widgets under root that lie in window (pop-ups and
// other windows of their own left out).
inline QList<QRect> widget_places(QWidget *window, QWidget *root)
{
    if (root->layout())
        root->layout()->activate();
    QList<QRect> places;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->window() == window)
            places << QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    }
    return places;
}
