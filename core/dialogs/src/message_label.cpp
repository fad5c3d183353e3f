#include "message_label.h"

#include <algorithm>

namespace dialogs::detail {

QSize MessageLabel::sizeHint() const
{
    const QRect unwrapped = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                       Qt::AlignLeft | Qt::TextExpandTabs, text());
    const QMargins margins = contentsMargins();
    const int chrome = margins.left() + margins.right() + 2 * margin();
    const int width = std::clamp(unwrapped.width() + chrome, minimumWidth(), maximumWidth());
    return {width, heightForWidth(width)};
}

} // namespace dialogs::detail
