/*
 * Turns one image file under the resource root into an icon scaled to fit a square, or returns an
 * empty icon when the image cannot be read.
 */
#include "window/window_icons.h"

#include <resources/resource_root.h>

#include <QPixmap>

namespace shellview {

QIcon _icon(const QString &name, int size)
{
    const QPixmap pixmap(resources::resource_path(QStringLiteral("styles/img/") + name + QStringLiteral(".png")));
    if (pixmap.isNull())
        return {};
    // The aspect ratio is kept, so a 40 x 20 image at size 20 becomes 20 x 10.
    return QIcon(pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace shellview
