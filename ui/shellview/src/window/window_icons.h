#pragma once
// The main window's image files: styles/img/<name>.png under the resource root.

#include "shellview/shellview_export.h"

#include <QIcon>
#include <QString>

namespace shellview {

// The icon of styles/img/<name>.png scaled to fit a size x size square (aspect ratio kept); an
// empty icon (isNull()) when the file is missing or is no image, so callers build their fallback.
SHELLVIEW_EXPORT QIcon _icon(const QString &name, int size = 20);

} // namespace shellview
