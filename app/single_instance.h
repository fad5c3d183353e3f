#pragma once
// One running program per user: a lock file in the per-user folder, held while the program runs.
// A second start finds it held and ends, so that a command is never expanded twice.

#include <QString>

namespace app {

struct InstanceClaim {
    bool granted = false;
    bool held_elsewhere = false; // not granted because another running program holds the lock
    QString message;             // when not granted: what to tell the user
};

// Takes the lock unless another running program of this user holds it. A lock left by a program
// that is gone (crashed, killed) is taken over.
InstanceClaim claim_single_instance();

// Lets go of the lock, so that a new start of the program can take it (the restart after signing
// in, or after logging out). Does nothing when the lock is not held.
void release_single_instance();

} // namespace app
