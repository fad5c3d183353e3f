#pragma once
// The text a line edit shows: it keeps the line breaks of a pasted or dropped text and draws each
// as a space, so a form that stores what the user saw takes them as spaces too.

#include "commonwidgets/commonwidgets_export.h"

#include <QString>

namespace commonwidgets {

// text with each line break (CR LF, CR, LF, U+2028, U+2029) replaced by one space.
COMMONWIDGETS_EXPORT QString one_line(QString text);

} // namespace commonwidgets
