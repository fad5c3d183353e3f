#pragma once
// The program's one version number, the one the build was made with.

#include "resources/resources_export.h"

#include <QString>

namespace resources {

// The project's version as the build names it, such as "0.1".
RESOURCES_EXPORT QString program_version();

} // namespace resources
