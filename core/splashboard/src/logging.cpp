/*
 * Defines the splashboard log category, enabling warnings and above by default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcSplashboard, "zub.splashboard", QtWarningMsg)
