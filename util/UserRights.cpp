/*
 * Asks Windows whether the current token belongs to the built-in Administrators group, building
 * that group's SID and freeing it through the unique_ptr on every return path.
 */
#include "util/UserRights.h"

#include <memory>

namespace {

struct SidDeleter {
    void operator()(PSID sid) const noexcept { ::FreeSid(sid); }
};

}  // namespace

bool IsUserAdmin()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    if (!::AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                    DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &sid))
        return false;
    std::unique_ptr<void, SidDeleter> administrators(sid);
    BOOL member = FALSE;
    // If the membership check itself fails, the result is false, the same as for a user who is not
    // an administrator.
    if (!::CheckTokenMembership(nullptr, administrators.get(), &member))
        return false;
    return member != FALSE;
}
