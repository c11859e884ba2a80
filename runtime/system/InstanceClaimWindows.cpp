// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/InstanceClaim.h"

#include <QString>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

// The claim is a named mutex in the session's own namespace,
// "Local\io.github.morvelle.Morvelle-" followed by the user's SID: one per
// user and session, owned by the user and open to no one else. A mutex of
// that name that another account made is no claim of ours, and the program
// runs without one.

namespace runtime {

namespace {

constexpr char mutexPrefix[] = "Local\\io.github.morvelle.Morvelle-";

struct HandleCloser
{
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct LocalFreer
{
    void operator()(void *memory) const { ::LocalFree(memory); }
};

// The SID of the account this process runs as, in its string form; empty if
// the system will not say.
QString currentUserSid()
{
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken))
        return {};
    const Handle token(rawToken);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, user.data(), size, &size))
        return {};
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid, &text))
        return {};
    const std::unique_ptr<void, LocalFreer> freed(text);
    return QString::fromWCharArray(text);
}

// Whether the mutex was made by this account, and not put in its way by another.
bool ownedBy(HANDLE mutex, const QString &user)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR rawDescriptor = nullptr;
    if (::GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &rawDescriptor)
        != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, LocalFreer> descriptor(rawDescriptor);
    LPWSTR text = nullptr;
    if (!owner || !::ConvertSidToStringSidW(owner, &text))
        return false;
    const std::unique_ptr<void, LocalFreer> freed(text);
    return QString::fromWCharArray(text) == user;
}

} // namespace

InstanceClaim::~InstanceClaim()
{
    if (m_lock != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_lock));
}

InstanceClaim::Outcome InstanceClaim::take()
{
    if (m_lock != -1)
        return Outcome::Taken;
    m_lockName.clear();

    const QString user = currentUserSid();
    if (user.isEmpty())
        return Outcome::NowhereToKeep; // no name that is this user's alone
    const QString name = QLatin1String(mutexPrefix) + user;

    // Owned by the user and open to no one else, whatever the account's defaults.
    const QString access = QStringLiteral("O:%1D:P(A;;GA;;;%1)").arg(user);
    PSECURITY_DESCRIPTOR rawDescriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(reinterpret_cast<LPCWSTR>(access.utf16()),
                                                                SDDL_REVISION_1, &rawDescriptor, nullptr))
        return Outcome::NowhereToKeep;
    const std::unique_ptr<void, LocalFreer> descriptor(rawDescriptor);
    SECURITY_ATTRIBUTES attributes {sizeof attributes, rawDescriptor, FALSE};

    // The mutex is never locked: that it exists is the claim. The system closes
    // the handle, and so removes the mutex, when the process ends.
    ::SetLastError(ERROR_SUCCESS);
    Handle mutex(::CreateMutexW(&attributes, FALSE, reinterpret_cast<LPCWSTR>(name.utf16())));
    if (!mutex)
        return Outcome::NowhereToKeep; // made by an account that keeps us out of it
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (!ownedBy(mutex.get(), user))
            return Outcome::NowhereToKeep;
        m_lockName = name.toLatin1();
        return Outcome::HeldElsewhere;
    }
    m_lockName = name.toLatin1();
    m_lock = reinterpret_cast<qintptr>(mutex.release());
    return Outcome::Taken;
}

} // namespace runtime
