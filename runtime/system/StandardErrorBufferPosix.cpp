// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/StandardErrorBuffer.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace runtime {

// Points the standard error descriptor at a file in memory, so that writes made past stdio are
// kept too, while a duplicate of the real one waits in m_standardError, where -1 means not
// started.
void StandardErrorBuffer::start()
{
    if (m_standardError >= 0)
        return;
    std::fflush(stderr);
    const int kept = ::memfd_create("morvelle-startup", MFD_CLOEXEC);
    if (kept < 0)
        return;
    m_standardError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_standardError < 0 || ::dup2(kept, STDERR_FILENO) < 0) {
        if (m_standardError >= 0)
            ::close(m_standardError);
        m_standardError = -1;
        ::close(kept);
        return;
    }
    m_kept = kept;
}

void StandardErrorBuffer::stop(bool passOn)
{
    if (m_standardError < 0)
        return;
    // Flushed while the descriptor still leads to the memory file; text left in stdio's buffer
    // would otherwise come out on the real standard error even without passOn.
    std::fflush(stderr);
    ::dup2(m_standardError, STDERR_FILENO);
    ::close(m_standardError);
    m_standardError = -1;
    if (passOn) {
        char buffer[4096];
        ::lseek(m_kept, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(m_kept, buffer, sizeof buffer)) > 0;) {
            if (::write(STDERR_FILENO, buffer, size_t(n)) != n)
                break;
        }
    }
    ::close(m_kept);
    m_kept = -1;
}

} // namespace runtime
