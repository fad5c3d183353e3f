#pragma once
// SIGINT, SIGTERM and SIGHUP (on Windows, Ctrl+C and the console's close) close the program as
// closing its window does: with unsaved changes it asks first, and after Cancel it runs on.

class QApplication;

namespace app {

// From now on each such signal asks the application to quit, unless a question is open (an alert
// that asks to choose, or a box that asks for a name): the user is answering it, and the signal
// is dropped.
void close_on_signals(QApplication &application);

} // namespace app
