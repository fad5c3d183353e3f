#include "logging.h"

namespace app {

Q_LOGGING_CATEGORY(lc_app, "zub.app", QtWarningMsg)

} // namespace app
