#include "util/UserRights.h"

#include <atomic>
#include <memory>

namespace {

std::atomic<bool> g_notAdminOverride{false};

bool IsNotAdminRequested()
{
    if (g_notAdminOverride)
        return true;
    wchar_t value[2] = {};
    return ::GetEnvironmentVariableW(L"QX_TEST_NOT_ADMIN", value, 2) == 1 && value[0] == L'1';
}

struct SidDeleter {
    void operator()(PSID sid) const noexcept { ::FreeSid(sid); }
};

}  // namespace

bool IsUserAdmin()
{
    if (IsNotAdminRequested())
        return false;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    if (!::AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                    DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &sid))
        return false;
    std::unique_ptr<void, SidDeleter> administrators(sid);
    BOOL member = FALSE;
    if (!::CheckTokenMembership(nullptr, administrators.get(), &member))
        return false;
    return member != FALSE;
}

void SetNotAdminOverride(bool notAdmin)
{
    g_notAdminOverride = notAdmin;
}
