#pragma once
// The library's log category: debug output is off unless enabled, warnings are on. Nothing logged
// here may hold a key, an access code, a password or a URL's query.

#include <QLoggingCategory>

namespace services {
Q_DECLARE_LOGGING_CATEGORY(lcServices)
}
