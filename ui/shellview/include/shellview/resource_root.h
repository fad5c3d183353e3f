#pragma once
// Where the program's data/ and styles/ folders live.

#include <QString>

#include "shellview/shellview_export.h"

namespace shellview {

// The folder that holds data/ and styles/: $ZUB_RESOURCE_ROOT when set, else the program's own
// folder or one of its parents that holds data/ (an installed or freshly built program), else the
// source tree this library was built from.
SHELLVIEW_EXPORT QString resource_root();

// The absolute path of a resource file under the resource root; the file need not exist.
SHELLVIEW_EXPORT QString rp(const QString &relative_path);

} // namespace shellview
