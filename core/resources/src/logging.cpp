#include "logging.h"

namespace resources {

// Defines the category; only warnings and worse are shown unless logging rules enable debug or
// info.
Q_LOGGING_CATEGORY(lc_resources, "zub.resources", QtWarningMsg)

} // namespace resources
