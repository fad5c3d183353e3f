#pragma once
// The logging category "zub.resources": where the resource root was found, and a warning when
// it holds no data/ folder or a style sheet or palette of the theme cannot be used.

#include <QLoggingCategory>

namespace resources {

Q_DECLARE_LOGGING_CATEGORY(lc_resources)

} // namespace resources
