#include "white_background.h"

#include <QImage>

namespace splashboard {

QPixmap remove_white_background(const QPixmap &pixmap, int threshold)
{
    // Straight (not premultiplied) ARGB, so the colour is read as stored whatever the alpha.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (qRed(pixel) >= threshold && qGreen(pixel) >= threshold && qBlue(pixel) >= threshold)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(std::move(image));
}

} // namespace splashboard
