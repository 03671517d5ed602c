/*
 * Window-free checks and texts for the dynamic DNS pages. Each check stops at its first failing
 * test and returns a Refusal holding a message id and the field to focus; a message id of 0 means
 * accepted. CheckHost also fits the typed host name to the chosen domain. ServerOfUrl takes the
 * host and port out of a request URL. The Setting and Value functions convert between a user
 * setting's stored value and the text a page shows.
 */
#include "ui/DdnsRules.h"

#include <algorithm>

#include "ddns/HostRules.h"
#include "ddns/Parameter.h"
#include "ui/rc/DdnsSheetsIds.h"
#include "ui/rc/SheetIds.h"
#include "util/NoCase.h"

namespace ddns_rules {

namespace {

bool IsTaken(std::wstring_view name, const std::vector<std::wstring>& taken)
{
    // The comparison ignores case; an empty list never counts a name as taken.
    return std::any_of(taken.begin(), taken.end(), [name](const std::wstring& t) { return EqualsNoCase(t, name); });
}

}  // namespace

bool IsDomainCharacter(wchar_t c)
{
    // Control characters below 0x20 and DEL pass, as do ASCII letters, digits, '-', '.', '*' and
    // '@'; everything else, including non-ASCII letters, is rejected.
    if (c < 0x20 || c == 0x7F)
        return true;
    return std::wstring_view(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.*@").find(c) !=
           std::wstring_view::npos;
}

HostCheck CheckHost(const HostEntry& entry)
{
    HostCheck check;
    if (entry.screenName.empty()) {
        check.refusal = {IDS_SCREEN_NAME_BLANK, Field::ScreenName};
        return check;
    }
    if (IsTaken(entry.screenName, entry.takenNames)) {
        check.refusal = {IDS_NAME_EXISTS, Field::ScreenName};
        return check;
    }
    // The page uses its own domain when no list entry is selected or the selected entry has an
    // empty name; in that case the typed domain is used and the entry is not selectable.
    check.ownDomain = !entry.domain || entry.domain->name.empty();
    check.selectable = entry.domain && entry.domain->selectable;
    check.hostName = entry.hostName;
    if (!check.ownDomain) {
        check.domain = entry.domain->name;
        // Cutting the service domain can leave nothing, for example when only the domain itself
        // was typed. That case is refused as a blank host name, but the domain and flags are still
        // filled in.
        check.hostName = host_rules::CutDomain(entry.hostName, check.domain);
        if (check.hostName.empty())
            check.refusal = {IDS_HOST_NAME_BLANK, Field::HostName};
    } else {
        check.domain = entry.typedDomain;
        if (check.domain.empty())
            check.refusal = {IDS_DOMAIN_NAME_BLANK, Field::Domain};
    }
    return check;
}

unsigned CheckAddress(bool ticked, int filledFields)
{
    // With the box ticked, 1 to 3 filled fields are refused, while 0 or 4 are accepted. An
    // unticked box is always accepted.
    return ticked && filledFields > 0 && filledFields < 4 ? IDS_INVALID_IP_ADDRESS : 0;
}

Refusal CheckAccount(std::wstring_view name, const std::vector<std::wstring>& takenNames, std::wstring_view login,
                     bool passwordRequired, std::wstring_view password)
{
    // The name is checked first, so a bad name is reported before a blank login or password.
    if (Refusal refusal = CheckNewAccountName(name, takenNames))
        return refusal;
    if (login.empty())
        return {IDS_LOGIN_BLANK, Field::Login};
    if (passwordRequired && password.empty())
        return {IDS_PASSWORD_BLANK, Field::Password};
    return {};
}

Refusal CheckLogin(std::wstring_view login, bool passwordRequired, std::wstring_view password,
                   std::wstring_view confirmation)
{
    if (login.empty())
        return {IDS_LOGIN_BLANK, Field::Login};
    if (passwordRequired && password.empty())
        return {IDS_PASSWORD_BLANK, Field::Password};
    // The confirmation is compared only when a password is required; for example, "abc" against
    // "abd" is refused.
    if (passwordRequired && password != confirmation)
        return {IDS_PASSWORD_MISMATCH, Field::Password};
    return {};
}

Refusal CheckNewAccountName(std::wstring_view name, const std::vector<std::wstring>& accountNames)
{
    if (name.empty())
        return {IDS_ACCOUNT_NAME_BLANK, Field::ScreenName};
    if (IsTaken(name, accountNames))
        return {IDS_ACCOUNT_EXISTS, Field::ScreenName};
    return {};
}

Refusal CheckHostRoom(std::size_t hostCount, int maxHostNames)
{
    // With a limit of 5, an account with 5 hosts is refused and one with 4 is accepted; a limit of
    // 0 or less never refuses.
    if (maxHostNames > 0 && hostCount >= static_cast<std::size_t>(maxHostNames))
        return {IDS_HOST_LIMIT_REACHED, Field::Account};
    return {};
}

unsigned HostPageBack(Mode mode)
{
    return mode == Mode::NewHost ? IDD_WIZARD_WHAT_DDNS : IDD_WIZARD_DDNS_ACCOUNT;
}

unsigned ConfirmationBack(Mode mode)
{
    return mode == Mode::NewAccount ? IDD_WIZARD_DDNS_ACCOUNT : IDD_WIZARD_HOST;
}

ServerAddress ServerOfUrl(std::wstring_view url)
{
    ServerAddress address;
    // Without "://" the result is an empty server and port 0.
    const std::size_t schemeEnd = url.find(L"://");
    if (schemeEnd == std::wstring_view::npos)
        return address;
    const std::wstring_view scheme = url.substr(0, schemeEnd);
    std::wstring_view rest = url.substr(schemeEnd + 3);
    // The path, query and fragment are dropped, then everything up to the last '@', so user info
    // does not end up in the server.
    rest = rest.substr(0, rest.find_first_of(L"/?#"));
    if (const std::size_t at = rest.rfind(L'@'); at != std::wstring_view::npos)
        rest = rest.substr(at + 1);
    if (EqualsNoCase(scheme, L"http"))
        address.port = 80;
    else if (EqualsNoCase(scheme, L"https"))
        address.port = 443;
    const std::size_t colon = rest.rfind(L':');
    if (colon != std::wstring_view::npos && rest.find(L']', colon) == std::wstring_view::npos) {
        const std::wstring_view digits = rest.substr(colon + 1);
        unsigned port = 0;
        bool valid = !digits.empty() && digits.size() <= 5;
        for (const wchar_t c : digits) {
            if (c < L'0' || c > L'9')
                valid = false;
            else
                port = port * 10 + static_cast<unsigned>(c - L'0');
        }
        if (valid && port <= 0xFFFF)
            address.port = port;
        rest = rest.substr(0, colon);
    }
    address.server = rest;
    return address;
}

std::wstring SettingLabel(const CParameter& setting)
{
    return setting.label.empty() ? setting.name : setting.label;
}

std::wstring SettingTip(const CParameter& setting, std::wstring_view format)
{
    std::wstring tip;
    if (setting.label.empty()) {
        tip = setting.name;
    } else {
        tip = std::wstring(format);
        const std::size_t first = tip.find(L"%s");
        if (first != std::wstring::npos)
            tip.replace(first, 2, setting.label);
        const std::size_t second = tip.find(L"%s", first == std::wstring::npos ? 0 : first + setting.label.size());
        if (second != std::wstring::npos)
            tip.replace(second, 2, setting.name);
    }
    if (!setting.description.empty())
        tip += L"\n" + setting.description;
    return tip;
}

std::wstring SettingText(const CParameter& setting, std::wstring_view enabled, std::wstring_view disabled,
                         std::wstring_view addressText)
{
    switch (setting.GetKind()) {
    case param_kind::kBoolean:
        // A boolean shows as enabled only when its value equals the first item; with no items it
        // always shows as disabled.
        return std::wstring(!setting.items.empty() && setting.value == setting.items.front() ? enabled : disabled);
    case param_kind::kCname:
        // "%ipaddr" is matched regardless of case.
        return EqualsNoCase(setting.value, L"%ipaddr") ? std::wstring(addressText) : setting.value;
    default:
        return setting.value;
    }
}

std::wstring CnameValue(std::wstring_view text, std::wstring_view addressText)
{
    // Unlike SettingText, this comparison is exact and case-sensitive.
    return text == addressText ? std::wstring(L"%ipaddr") : std::wstring(text);
}

std::wstring NumberValue(std::wstring_view text)
{
    std::wstring digits;
    for (const wchar_t c : text) {
        if (c >= L'0' && c <= L'9')
            digits += c;
    }
    // Leading zeros are dropped: "0,1 2a3" gives "123", and "" or "000" gives "0".
    const std::size_t first = digits.find_first_not_of(L'0');
    return first == std::wstring::npos ? L"0" : digits.substr(first);
}

}  // namespace ddns_rules
