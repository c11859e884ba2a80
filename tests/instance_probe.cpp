// A process that asks for this user's claim to run Morvelle, as the program
// does at start. Prints "held" and exits 3 if another process has it;
// otherwise prints "claimed" and keeps the claim until it is killed or its
// standard input closes.
#include "runtime/PreviousInstance.h"

#include <cstdio>

int main()
{
    runtime::InstanceClaim claim;
    if (claim.heldElsewhere()) {
        std::puts("held");
        return 3;
    }
    std::puts("claimed");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
