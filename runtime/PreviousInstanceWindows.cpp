#include "runtime/PreviousInstance.h"

#include <QString>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

namespace runtime {

namespace {

constexpr char mutexPrefix[] = "Local\\io.github.morvelle.Morvelle-";

struct HandleCloser
{
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// The SID of the account this process runs as, as the system returns it.
std::vector<BYTE> currentUser()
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
    return user;
}

PSID sidOf(std::vector<BYTE> &tokenUser)
{
    return reinterpret_cast<TOKEN_USER *>(tokenUser.data())->User.Sid;
}

QByteArray sidText(PSID sid)
{
    LPSTR text = nullptr;
    if (!::ConvertSidToStringSidA(sid, &text))
        return {};
    const QByteArray result(text);
    ::LocalFree(text);
    return result;
}

// Whether the mutex was made by this account, and not put in its way by another.
bool ownedBy(HANDLE mutex, PSID user)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                          nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    const bool ours = owner && ::EqualSid(owner, user);
    ::LocalFree(descriptor);
    return ours;
}

} // namespace

InstanceClaim::~InstanceClaim()
{
    if (m_lock != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_lock));
}

bool InstanceClaim::heldElsewhere()
{
    if (m_lock != -1)
        return false;
    m_lockName.clear();

    std::vector<BYTE> user = currentUser();
    if (user.empty())
        return false; // no name that is this user's alone: rather run than refuse to
    const QByteArray sid = sidText(sidOf(user));
    if (sid.isEmpty())
        return false;
    const QByteArray name = mutexPrefix + sid;

    // The mutex is never locked: that it exists is the claim. The system closes
    // the handle, and so removes the mutex, when the process ends.
    ::SetLastError(ERROR_SUCCESS);
    Handle mutex(::CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(QString::fromLatin1(name).utf16())));
    if (!mutex)
        return false; // taken by an account that keeps us out of it
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (!ownedBy(mutex.get(), sidOf(user)))
            return false;
        m_lockName = name;
        return true;
    }
    m_lockName = name;
    m_lock = reinterpret_cast<qintptr>(mutex.release());
    return false;
}

} // namespace runtime
