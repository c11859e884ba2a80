#include "runtime/PreviousInstance.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// A folder only this user can enter: ours, a real directory, no access for others.
bool isPrivateDirectory(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

QString privateRuntimeDirectory()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivateDirectory(xdg))
        return QString::fromLocal8Bit(xdg);

    // /tmp is shared: anyone may have made this name first, so trust it only if it is ours.
    const QByteArray fallback = "/tmp/morvelle-" + QByteArray::number(::geteuid());
    ::mkdir(fallback.constData(), 0700);
    if (isPrivateDirectory(fallback))
        return QString::fromLocal8Bit(fallback);
    return {};
}

InstanceClaim::~InstanceClaim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceClaim::heldElsewhere()
{
    if (m_fd >= 0)
        return false;

    const QString directory = privateRuntimeDirectory();
    if (directory.isEmpty())
        return false; // nowhere safe to keep a claim: rather run than refuse to

    const QByteArray path = (directory + QStringLiteral("/morvelle.lock")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return false;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace runtime
