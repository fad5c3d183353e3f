#pragma once
// The library's log category: debug output is off unless enabled, warnings are on. Nothing logged
// here may hold a prompt, an answer, a failure text or the key.

#include <QLoggingCategory>

namespace musecore {
Q_DECLARE_LOGGING_CATEGORY(lcMusecore)
}
