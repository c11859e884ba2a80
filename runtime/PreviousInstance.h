#pragma once

#include <QString>

namespace runtime {

// One user's claim to run the program. The claim is a lock on a file in the
// user's private runtime directory: the kernel drops it when the process
// ends, however it ends, and another user can neither see nor take it.
class InstanceClaim
{
public:
    InstanceClaim() = default;
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim &) = delete;
    InstanceClaim &operator=(const InstanceClaim &) = delete;

    // True while another process of this user holds the claim. Otherwise this
    // process takes it (if it can) and keeps it until it ends.
    bool heldElsewhere();

private:
    int m_fd = -1;
};

// The folder for the claim: $XDG_RUNTIME_DIR, or a private folder of this
// user in /tmp; empty when neither is safe to use.
QString privateRuntimeDirectory();

} // namespace runtime
