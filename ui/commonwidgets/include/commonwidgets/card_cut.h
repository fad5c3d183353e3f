#pragma once
// Windows drawn as a rounded card on a see-through background (the loading screen, the themed
// dialogs). On an X desktop without a compositing manager see-through parts show black, so such a
// window is cut to the card's shape there instead.

#include "commonwidgets/commonwidgets_export.h"

#include <QtGlobal>

class QRectF;
class QRegion;

namespace commonwidgets {

// Whether see-through parts of a window show black on this desktop now.
COMMONWIDGETS_EXPORT bool see_through_shows_black();

// The region of a card with rounded corners, for a window's mask.
COMMONWIDGETS_EXPORT QRegion card_region(const QRectF &card, qreal radius);

} // namespace commonwidgets
