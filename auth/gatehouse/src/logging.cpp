/*
 * Defines the library's logging category, showing warnings and worse by default.
 */
#include "logging.h"

namespace gatehouse {
Q_LOGGING_CATEGORY(lc_gatehouse, "zub.gatehouse", QtWarningMsg)
}
