#pragma once
// The start program's sign-in gate: while an account service is configured and no signed-in user
// is stored, the program shows the sign-in window instead of its main window. A successful
// sign-in stores the session, starts a new run of the program (which passes the gate and opens
// the main window) and ends this run's event loop with 0.
//
// In the start program, once the QApplication exists and before the main window is built:
//
//     relaunch::set_single_instance_release([&lock] { lock.unlock(); }); // relaunch/relaunch.h
//     if (const std::optional<int> status = gatehouse::run_sign_in_gate())
//         return *status;
//     // ... build and show the main window; gatehouse::read_session() (session.h) is the user ...

#include "gatehouse/gatehouse_export.h"

#include <optional>

namespace gatehouse {

// True when the service configuration names an account service and no session can be read back
// (see session.h). Without a configuration file, or with one that names no account service, the
// program starts straight into its main window; a configuration file that is not valid counts as
// none (and is logged), as its failure shows wherever a service is used.
GATEHOUSE_EXPORT bool needs_sign_in();

// When needs_sign_in(): shows the sign-in window, runs the event loop until it ends and returns
// the status this run should end with (0, both after a successful sign-in has started the new run
// and when the user closed the window). Otherwise none, and the program goes on to its main
// window. Needs a QApplication; call it on the GUI thread.
GATEHOUSE_EXPORT std::optional<int> run_sign_in_gate();

} // namespace gatehouse
