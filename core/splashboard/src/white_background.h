#pragma once

#include <QPixmap>

#include "splashboard/splashboard_export.h"

namespace splashboard {

// A copy of pixmap in which every pixel whose red, green and blue are all at least threshold
// is fully transparent; the pixel's own alpha plays no part. The given pixmap is left as it is.
SPLASHBOARD_TEST_EXPORT QPixmap remove_white_background(const QPixmap &pixmap, int threshold = 240);

} // namespace splashboard
