#include "shellview/window_icons.h"

#include <QFileInfo>
#include <QPixmap>
#include <resources/resource_root.h>

namespace shellview {

QIcon _icon(const QString &name, int size)
{
    const QString path = resources::resource_path(QStringLiteral("styles/img/") + name + QStringLiteral(".png"));
    if (!QFileInfo::exists(path))
        return {};
    const QPixmap pixmap(path);
    if (pixmap.isNull())
        return {};
    return QIcon(pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace shellview
