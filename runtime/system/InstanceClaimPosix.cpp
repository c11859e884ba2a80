// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/InstanceClaim.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

// The claim is a lock (flock) on a file in a folder that only this user can
// change. The folder is the first of these that is private to the user,
// checked on an open descriptor (a real directory, the user's own, no access
// for group or others) so that nothing is followed through a link or swapped
// in between:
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
//
// Not QLockFile in Qt's runtime folder, which would take four of these cases
// otherwise: a lock file that is left empty, or that the user may only read,
// is to QLockFile another process's live lock for ever, so the program would
// never start again; and where XDG_RUNTIME_DIR is unset or open to others,
// Qt warns on the terminal and falls back to /tmp/runtime-<user>.

namespace runtime {

namespace {

constexpr char lockFileName[] = "morvelle.lock";

// Closes a descriptor when it goes out of scope, unless it is taken.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int take() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool isOurs(int fd, mode_t type)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == type && info.st_uid == ::geteuid();
}

// Opens the folder itself, not a link to it, if it is ours and closed to everyone else.
int openPrivateFolder(const QByteArray &path)
{
    Descriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0)
        return -1;
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return -1;
    return folder.take();
}

// The runtime folder, if set to an absolute path.
QByteArray runtimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    return folder.startsWith('/') ? folder : QByteArray();
}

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

// Makes the folder and any missing parents, each new one for this user alone.
void makeFolders(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0700);
    ::mkdir(path.constData(), 0700);
}

using Outcome = InstanceClaim::Outcome;

// Takes the claim in the folder, or finds it held there; NowhereToKeep when
// this folder cannot hold it. Sets the descriptor of a lock taken and the
// name of the lock file, taken or held.
Outcome tryFolder(const QByteArray &path, qintptr &lock, QByteArray &lockName)
{
    const Descriptor folder(openPrivateFolder(path));
    if (folder.get() < 0)
        return Outcome::NowhereToKeep;

    // Not blocking, should the name be a pipe; the type is checked right after.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(folder.get(), lockFileName, O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOSPC || errno == EDQUOT))
        fd = ::openat(folder.get(), lockFileName, O_RDONLY | flags); // a read descriptor locks too
    Descriptor file(fd);
    if (file.get() < 0 || !isOurs(file.get(), S_IFREG))
        return Outcome::NowhereToKeep;

    lockName = path + '/' + lockFileName;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
        lock = file.take();
        return Outcome::Taken;
    }
    if (errno != EWOULDBLOCK) {
        lockName.clear();
        return Outcome::NowhereToKeep;
    }
    return Outcome::HeldElsewhere;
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

    if (const QByteArray runtime = runtimeFolder(); !runtime.isEmpty()) {
        const Outcome outcome = tryFolder(runtime, m_lock, m_lockName);
        if (outcome != Outcome::NowhereToKeep)
            return outcome;
    }
    if (const QByteArray state = stateFolder(); !state.isEmpty()) {
        const QByteArray folder = state + "/morvelle";
        makeFolders(folder);
        return tryFolder(folder, m_lock, m_lockName);
    }
    return Outcome::NowhereToKeep;
}

} // namespace runtime
