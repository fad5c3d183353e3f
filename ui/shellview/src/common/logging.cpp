/*
 * Defines the logging category; by default only warnings and worse are emitted.
 */
#include "common/logging.h"

namespace shellview {

Q_LOGGING_CATEGORY(lc_shellview, "zub.shellview", QtWarningMsg)

} // namespace shellview
