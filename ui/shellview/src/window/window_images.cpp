#include "window/window_images.h"

#include "common/logging.h"

#include <resources/resource_root.h>

namespace shellview {

QPixmap window_image(const QString &name)
{
    const QString path = resources::resource_path(QStringLiteral("styles/img/") + name + QStringLiteral(".png"));
    const QPixmap image(path);
    if (image.isNull())
        qCDebug(lc_shellview) << "no usable image at" << path << "- the window shows its fallback";
    return image;
}

QIcon _icon(const QString &name, int size)
{
    const QPixmap image = window_image(name);
    if (image.isNull())
        return {};
    QIcon icon(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A scaled screen (125 %, 150 %, 200 %) asks for more pixels than the square has: QIcon then
    // shrinks the image itself to them, where enlarging the square would blur the icon.
    icon.addPixmap(image);
    return icon;
}

} // namespace shellview
