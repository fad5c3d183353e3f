/*
 * Defines the declared category, enabling only warnings and worse by default.
 */
#include "logging.h"

namespace musedeck {

Q_LOGGING_CATEGORY(lc_musedeck, "zub.musedeck", QtWarningMsg)

} // namespace musedeck
