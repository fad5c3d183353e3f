#pragma once
// The library's logging category, zub.relaunch.

#include <QLoggingCategory>

namespace relaunch {
Q_DECLARE_LOGGING_CATEGORY(lc_relaunch)
}
