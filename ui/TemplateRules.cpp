/*
 * Pure rules for the template files dialog, with the file test passed in so no disk access is
 * needed here.
 */
#include "ui/TemplateRules.h"

#include "ui/rc/LdapFtpUiIds.h"

namespace template_rules {

bool SameFileOnOpening(const std::wstring& storedOffline)
{
    return storedOffline.empty();
}

bool CanConfirm(const Input& input)
{
    return !input.online.empty();
}

std::optional<Refusal> Check(const Input& input, const std::function<bool(const std::wstring&)>& fileExists)
{
    if (input.online.empty() || !fileExists(input.online))
        return Refusal{IDS_TEMPLATE_MISSING, Field::Online};
    // The online path is checked first, so when both files are missing the focus goes to the
    // online field.
    if (!input.sameFile && (input.offline.empty() || !fileExists(input.offline)))
        return Refusal{IDS_TEMPLATE_MISSING, Field::Offline};
    return std::nullopt;
}

std::wstring StoredOffline(const Input& input)
{
    return input.sameFile ? std::wstring() : input.offline;
}

}  // namespace template_rules
