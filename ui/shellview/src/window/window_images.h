#pragma once
// The main window's image files: styles/img/<name>.png under the resource root. Every caller
// shows a fallback of its own when an image is missing or cannot be read.

#include "shellview/shellview_export.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace shellview {

// The image styles/img/<name>.png; a null pixmap when the file is missing or is no image.
QPixmap window_image(const QString &name);

// The icon of styles/img/<name>.png scaled to fit a size x size square (aspect ratio kept), drawn
// from the whole image on a scaled screen; an empty icon (isNull()) when the file is missing or is
// no image.
SHELLVIEW_TEST_EXPORT QIcon _icon(const QString &name, int size = 20);

} // namespace shellview
