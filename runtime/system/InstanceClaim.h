// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace runtime {

// One user's claim to run the program. The system drops it when the process
// ends, however it ends, so a crashed or killed instance never blocks the next
// start; another user can neither see nor take it. Where nothing can hold a
// claim, the program runs without one rather than refuse to run. How each
// system keeps it: ARCHITECTURE.md, "The claim".
class InstanceClaim
{
public:
    InstanceClaim() = default;
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim &) = delete;
    InstanceClaim &operator=(const InstanceClaim &) = delete;

    enum class Outcome {
        Taken,         // this process holds the claim until it ends
        HeldElsewhere, // another process of this user holds it
        NowhereToKeep, // nothing can hold a claim here: run without one
    };
    // Takes the claim for this process, unless another process holds it.
    Outcome take();

    // The lock of the claim this process holds, or of the one another process
    // holds: the lock file, or on Windows the mutex's name; empty when there
    // was nowhere to keep one.
    const QByteArray &lockName() const { return m_lockName; }

private:
    qintptr m_lock = -1; // the mutex's handle, or the locked file's descriptor
    QByteArray m_lockName;
};

} // namespace runtime
