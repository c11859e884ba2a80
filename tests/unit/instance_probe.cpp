// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// A process that asks for this user's claim to run Morvelle, as the program
// does at start. Prints "held FILE" and exits 3 if another process has it;
// prints "claimed LOCK" if it took it, or "unclaimed" if there was nowhere to
// keep one; then waits until it is killed or its standard input closes.
#include "runtime/system/InstanceClaim.h"

#include <cstdio>

int main()
{
    runtime::InstanceClaim claim;
    switch (claim.take()) {
    case runtime::InstanceClaim::Outcome::HeldElsewhere:
        std::printf("held %s\n", claim.lockName().constData());
        return 3;
    case runtime::InstanceClaim::Outcome::Taken:
        std::printf("claimed %s\n", claim.lockName().constData());
        break;
    case runtime::InstanceClaim::Outcome::NowhereToKeep:
        std::puts("unclaimed");
        break;
    }
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
