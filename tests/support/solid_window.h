#pragma once
// A frameless window of one colour at a chosen place: what lies behind the window under test, so
// that a test can tell on the screen where that window lets it show.

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QWidget>

class SolidWindow : public QWidget {
public:
    SolidWindow(const QColor &colour, const QRect &geometry)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colour);
        setPalette(colours);
        setGeometry(geometry);
    }
};
