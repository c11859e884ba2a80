// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/InstanceClaim.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The claim is an flock(2) on morvelle.lock, held on its descriptor until the
// process ends, in the first private folder of the user's that can keep it
// (ARCHITECTURE.md, "The claim"). Paths stay bytes: they need not be UTF-8.

namespace runtime {

namespace {

constexpr char lockFileName[] = "morvelle.lock";

// The user's state folder; empty if there is no home to put it in.
QByteArray stateFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    if (state.startsWith('/'))
        return state;
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        const passwd *account = ::getpwuid(::geteuid());
        home = account && account->pw_dir ? QByteArray(account->pw_dir) : QByteArray();
    }
    return home.startsWith('/') ? home + "/.local/state" : QByteArray();
}

// Whether the descriptor is of this type and this user's; a folder must also be closed to everyone else.
bool isPrivate(int fd, mode_t type)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == type && info.st_uid == ::geteuid()
        && (type != S_IFDIR || (info.st_mode & 077) == 0);
}

} // namespace

InstanceClaim::~InstanceClaim()
{
    if (m_lock >= 0)
        ::close(int(m_lock));
}

InstanceClaim::Outcome InstanceClaim::take()
{
    if (m_lock >= 0)
        return Outcome::Taken;
    m_lockName.clear();

    const auto claimIn = [this](const QByteArray &path) {
        const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            return Outcome::NowhereToKeep;
        // Read-only is enough for flock; O_NONBLOCK: a pipe put there is not waited on.
        const int fd = isPrivate(folder, S_IFDIR)
            ? ::openat(folder, lockFileName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600)
            : -1;
        ::close(folder);
        if (fd < 0)
            return Outcome::NowhereToKeep;
        Outcome outcome = Outcome::NowhereToKeep; // also where the file system has no flock
        if (isPrivate(fd, S_IFREG)) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                outcome = Outcome::Taken;
            else if (errno == EWOULDBLOCK)
                outcome = Outcome::HeldElsewhere;
        }
        if (outcome == Outcome::Taken)
            m_lock = fd;
        else
            ::close(fd);
        if (outcome != Outcome::NowhereToKeep)
            m_lockName = path + '/' + lockFileName;
        return outcome;
    };

    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); runtime.startsWith('/')) {
        if (const Outcome outcome = claimIn(runtime); outcome != Outcome::NowhereToKeep)
            return outcome;
    }
    const QByteArray state = stateFolder();
    if (state.isEmpty())
        return Outcome::NowhereToKeep;
    const QByteArray folder = state + "/morvelle";
    for (qsizetype slash = folder.indexOf('/', 1); slash > 0; slash = folder.indexOf('/', slash + 1))
        ::mkdir(folder.left(slash).constData(), 0700); // each new one for this user alone
    ::mkdir(folder.constData(), 0700);
    return claimIn(folder);
}

} // namespace runtime
