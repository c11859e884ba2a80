#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace runtime {

// One user's claim to run the program. The system drops it when the process
// ends, however it ends, so a crashed or killed instance never blocks the next
// start; another user can neither see nor take it.
//
// On Windows the claim is a named mutex in the session's own namespace,
// "Local\io.github.morvelle.Morvelle-" followed by the user's SID: one per
// user and session, owned by the user and open to no one else. A mutex of
// that name that another account made is no claim of ours, and the program
// runs without one.
//
// Elsewhere it is a lock (flock) on a file in a folder that only this user can
// change.
//
// The folder is the first of these that is private to the user, checked on
// an open descriptor (a real directory, the user's own, no access for group
// or others) so that nothing is followed through a link or swapped in between:
//   1. $XDG_RUNTIME_DIR;
//   2. morvelle/ in the user's state folder, $XDG_STATE_HOME or else
//      ~/.local/state ($HOME, or the home of the account), made 0700 if missing.
// The lock file is opened without following links and must be a regular file
// of the user's; where it may only be read, a read descriptor holds the lock
// just as well. Paths stay bytes as the system gives them.
//
// The program runs without the claim only when neither folder can hold it:
// no private runtime folder and no state folder that is private or can be
// made (no home, a home that is read-only or full, or a state folder that
// another user owns, that is a link, or that others may enter), or a lock
// file in each that cannot be opened as ours (a directory, a link, another
// user's file) or locked (a file system without locks).
class InstanceClaim
{
public:
    InstanceClaim() = default;
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim &) = delete;
    InstanceClaim &operator=(const InstanceClaim &) = delete;

    // True while another process of this user holds the claim. Otherwise this
    // process takes it, where it can, and keeps it until it ends.
    bool heldElsewhere();

    // The lock of the claim this process holds, or of the one another process
    // holds: the lock file, or on Windows the mutex's name; empty when there
    // was nowhere to keep one.
    const QByteArray &lockName() const { return m_lockName; }

private:
    qintptr m_lock = -1; // the open lock: a file descriptor, or a mutex handle
    QByteArray m_lockName;
};

} // namespace runtime
