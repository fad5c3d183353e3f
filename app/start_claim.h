#pragma once
// A start of the program becomes the running program by taking the single-instance lock, or else
// brings the running program's window to the front.

#include "single_instance.h"

namespace app {

struct StartClaim {
    InstanceClaim lock;
    bool summoned = false; // the lock is held elsewhere and that program's window came to the front
};

// The running program holds the lock a moment before it listens for summons, and goes on holding
// it a moment after it stopped listening, as it ends. So while another program holds the lock and
// does not answer, the summons and the lock are tried again, for a few seconds, before this start
// gives up.
StartClaim claim_or_summon();

} // namespace app
