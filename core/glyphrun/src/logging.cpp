/*
 * Defines the glyphrun logging category, enabled from warnings up by default.
 */
#include "logging.h"

namespace glyphrun {

Q_LOGGING_CATEGORY(lc_glyphrun, "zub.glyphrun", QtWarningMsg)

} // namespace glyphrun
