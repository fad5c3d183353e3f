/*
 * Defines the services log category, showing warnings and above by default.
 */
#include "logging.h"

namespace services {
Q_LOGGING_CATEGORY(lcServices, "zub.services", QtWarningMsg)
}
