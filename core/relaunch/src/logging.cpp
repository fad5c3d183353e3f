/*
 * Defines the library's logging category; only warnings and worse are shown unless logging rules
 * enable more.
 */
#include "logging.h"

namespace relaunch {
Q_LOGGING_CATEGORY(lc_relaunch, "zub.relaunch", QtWarningMsg)
}
