/*
 * Makes an unparented horizontal line frame with the object name "_sep_line".
 */
#include "dialogs/separator.h"

namespace dialogs {

QFrame *sep()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("_sep_line"));
    return line;
}

} // namespace dialogs
