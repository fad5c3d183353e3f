/*
 * Defines the category; messages below warning level are off unless logging rules enable them.
 */
#include "logging.h"

namespace hotkeys {

Q_LOGGING_CATEGORY(lc_hotkeys, "zub.hotkeys", QtWarningMsg)

} // namespace hotkeys
