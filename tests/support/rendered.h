#pragma once
// A widget painted on its own into a see-through image, without a window background, so
// tests can read the pixels it draws.

#include <QImage>
#include <QWidget>

inline QImage rendered(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
