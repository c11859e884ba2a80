// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/InstanceClaim.h"

#include <QFile>
#include <QLockFile>
#include <QString>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The claim is a QLockFile, morvelle.lock, in the first of these folders that
// is a real directory (not a link) of the user's and closed to everyone else:
//   1. $XDG_RUNTIME_DIR;
//   2. morvelle/ in the user's state folder, $XDG_STATE_HOME or else
//      ~/.local/state ($HOME, or the home of the account), made 0700 if missing.
// Not QStandardPaths' runtime folder: where XDG_RUNTIME_DIR is unset or open
// to others, it warns on the terminal and falls back to /tmp/runtime-<user>.
// Where neither folder can hold the claim, the program runs without one.
//
// Written here, where QLockFile alone would fail:
// - The folder is reached through its checked descriptor (/proc/self/fd/N):
//   nothing is swapped in meanwhile, and a path that is not UTF-8 survives
//   QString.
// - A name there that is no regular file of the user's (a directory, a link,
//   a pipe, which QLockFile would wait on reading, another user's file) makes
//   the folder unfit.
// - A lock file that no process locks is locked as it is: QLockFile takes an
//   empty one for a live lock for 30 s, and never removes one the user may
//   only read or that lies in a folder the user may only read. So that this
//   never takes the file of a QLockFile between its making and its locking,
//   claims in one folder are made one at a time (a lock on the folder).
// - The lock file is the user's alone (QLockFile leaves that to the umask).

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

bool isOurs(const struct stat &info, mode_t type)
{
    return (info.st_mode & S_IFMT) == type && info.st_uid == ::geteuid();
}

} // namespace

InstanceClaim::~InstanceClaim()
{
    delete m_file; // before its folder's descriptor, through which it is removed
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
        struct stat info {};
        if (::fstat(folder, &info) != 0 || !isOurs(info, S_IFDIR) || (info.st_mode & 077) != 0
            || (::fstatat(folder, lockFileName, &info, AT_SYMLINK_NOFOLLOW) == 0 && !isOurs(info, S_IFREG))) {
            ::close(folder);
            return Outcome::NowhereToKeep;
        }
        ::flock(folder, LOCK_EX); // one claim at a time; a file system without it goes on without
        m_lockName = path + '/' + lockFileName;
        auto file = std::make_unique<QLockFile>(QStringLiteral("/proc/self/fd/%1/%2").arg(folder).arg(lockFileName));
        if (file->tryLock(0)) {
            QFile::setPermissions(file->fileName(), QFile::ReadOwner | QFile::WriteOwner);
            ::flock(folder, LOCK_UN);
            m_file = file.release();
            m_lock = folder;
            return Outcome::Taken;
        }
        const int fd = ::openat(folder, lockFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        ::close(folder);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lock = fd;
            return Outcome::Taken;
        }
        const bool held = fd >= 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        if (!held)
            m_lockName.clear();
        return held ? Outcome::HeldElsewhere : Outcome::NowhereToKeep;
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
