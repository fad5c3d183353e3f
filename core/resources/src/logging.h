#pragma once
// The logging category "zub.resources": where the resource root was found, and a warning when
// it holds no data/ folder.

#include <QLoggingCategory>

namespace resources {

Q_DECLARE_LOGGING_CATEGORY(lc_resources)

} // namespace resources
