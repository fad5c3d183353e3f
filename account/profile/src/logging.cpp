/*
 * Debug and info messages stay off unless logging rules enable them.
 */
#include "logging.h"

namespace profile {
Q_LOGGING_CATEGORY(lc_profile, "zub.profile", QtWarningMsg)
}
