#pragma once

#include <QFrame>

#include "dialogs/dialogs_export.h"

namespace dialogs {

// A new horizontal line named "_sep_line" for the style sheet; the caller places and owns it.
DIALOGS_EXPORT QFrame *sep();

} // namespace dialogs
