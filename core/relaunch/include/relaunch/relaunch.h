#pragma once
// The hand-over from this run of the program to the next: the start program registers how its
// single-instance lock is released; a successful sign-in then starts a new run of the program's
// own executable, and logout replaces this run with one.

#include "relaunch/relaunch_export.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace relaunch {

// The start program registers how its single-instance lock is released (an empty function
// removes it). Called on the GUI thread only.
RELAUNCH_EXPORT void set_single_instance_release(std::function<void()> release);

// Calls the registered release; nothing when none is registered. An exception it throws is
// logged and goes no further, so a restart always goes on.
RELAUNCH_EXPORT void release_single_instance();

// Starts the program's own executable as a new process without arguments and does not wait for
// it. False, with the reason in error, when it cannot be started.
RELAUNCH_EXPORT bool start_new_run(QString *error = nullptr);

// Replaces this process with a new run of the program's own executable: its argument 0 is the
// executable's path, then arguments. Returns only when that fails, with the reason.
RELAUNCH_EXPORT QString replace_run(const QStringList &arguments);

} // namespace relaunch
