// A process that asks for this user's claim to run Morvelle, as the program
// does at start. Prints "held FILE" and exits 3 if another process has it;
// prints "claimed FILE" if it took it, or "unclaimed" if there was nowhere to
// keep one; then waits until it is killed or its standard input closes.
#include "runtime/PreviousInstance.h"

#include <cstdio>

int main()
{
    runtime::InstanceClaim claim;
    if (claim.heldElsewhere()) {
        std::printf("held %s\n", claim.lockFile().constData());
        return 3;
    }
    if (claim.lockFile().isEmpty())
        std::puts("unclaimed");
    else
        std::printf("claimed %s\n", claim.lockFile().constData());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
