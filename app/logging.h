#pragma once
// The start program's logging category "zub.app": why the library file was refused or could not
// be written, why the clipboard could not be set and why the saved profile was not kept. Never a
// snippet's text or command.

#include <QLoggingCategory>

class QApplication;

namespace app {

Q_DECLARE_LOGGING_CATEGORY(lc_app)

// At debug level, which control takes the keyboard focus and in which window ("focus on nameField
// in app::HostWindow"): for reports about keyboard paths, and for tests that drive the program
// and must know where their keys will land.
void log_focus_changes(const QApplication &app);

} // namespace app
