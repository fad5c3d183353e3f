#pragma once
// Whether the program must show the sign-in window before its main window.

#include "gatehouse/gatehouse_export.h"

namespace gatehouse {

// True when the service configuration names an account service and no session can be read back
// (see session.h). Without a configuration file, or with one that names no account service, the
// program starts straight into its main window; a configuration file that is not valid counts as
// none (and is logged), as its failure shows wherever a service is used.
GATEHOUSE_EXPORT bool needs_sign_in();

} // namespace gatehouse
