#pragma once

#include <QLoggingCategory>

// "zub.splashboard": debug messages off unless enabled by the logging rules; warnings on.
Q_DECLARE_LOGGING_CATEGORY(lcSplashboard)
