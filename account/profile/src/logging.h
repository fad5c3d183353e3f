#pragma once
// The library's logging category, zub.profile. Nothing logged here may hold profile values.

#include <QLoggingCategory>

namespace profile {
Q_DECLARE_LOGGING_CATEGORY(lc_profile)
}
