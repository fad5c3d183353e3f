#pragma once
// Where the program's data/ and styles/ folders live.

#include <QString>

#include "resources/resources_export.h"

namespace resources {

// The folder that holds data/ and styles/: $ZUB_RESOURCE_ROOT when set, else the program's own
// folder or one of its parents that holds data/ (an installed program, or one built inside the
// source tree), else the current working folder.
RESOURCES_EXPORT QString resource_root();

// The absolute path of a resource file under the resource root; the file need not exist.
RESOURCES_EXPORT QString resource_path(const QString &relative_path);

} // namespace resources
