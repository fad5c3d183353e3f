#pragma once
// The library's logging category, zub.gatehouse. Nothing logged here may hold a password, an
// access code or a reset code.

#include <QLoggingCategory>

namespace gatehouse {
Q_DECLARE_LOGGING_CATEGORY(lc_gatehouse)
}
