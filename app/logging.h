#pragma once
// The start program's logging category "zub.app": why the library file was refused or could not
// be written, why the clipboard could not be set and why the saved profile was not kept. Never a
// snippet's text or command.

#include <QLoggingCategory>

namespace app {

Q_DECLARE_LOGGING_CATEGORY(lc_app)

} // namespace app
