/*
 * Rules behind several setup pages that need no window and work only on plain values. Trimmed
 * strips blanks, tabs and line breaks from both ends and is used wherever a stored text must not
 * be blank. CheckProxy and StoreProxy work on the same ProxyEntry, and the report rule decides
 * sending from what is left after trimming.
 */
#include "ui/SetupRules.h"

#include "core/QxOptions.h"
#include "ui/rc/SheetIds.h"

namespace setup_rules {

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L" \t\r\n");
    // For "  ab \n", first is 2 and last is 3, so substr(2, 2) gives "ab".
    return text.substr(first, last - first + 1);
}

}  // namespace

UpdateEnabling EnableUpdateControls(const UpdateChecks& checks)
{
    UpdateEnabling enabling;
    enabling.timeoutNumber = checks.timeout;
    enabling.inRowNumber = checks.forceInRow;
    enabling.retryControls = checks.retry;
    // The attempts number needs both retry and limit, while "(unlimited)" shows whenever the limit
    // is off, whatever retry is.
    enabling.attemptsNumber = checks.retry && checks.limitAttempts;
    enabling.showUnlimited = !checks.limitAttempts;
    return enabling;
}

Refusal CheckProxy(const ProxyEntry& entry)
{
    if (!entry.socks)
        return {};
    // A server made only of blanks is refused.
    if (Trimmed(entry.server).empty())
        return {ProxyField::Server, IDS_SERVER_NAME_BLANK};
    // A port of 0 or above 65535 is refused.
    if (entry.port == 0 || entry.port > kMaxPort)
        return {ProxyField::Port, IDS_SERVER_PORT_ZERO};
    if (!entry.version5)
        return {};
    if (Trimmed(entry.userName).empty())
        return {ProxyField::UserName, IDS_USER_NAME_BLANK};
    // The password is checked and stored as typed, so one made of blanks passes.
    if (entry.password.empty())
        return {ProxyField::Password, IDS_PASSWORD_BLANK};
    return {};
}

void StoreProxy(const ProxyEntry& entry, CQxOptions& options)
{
    if (!entry.socks) {
        options.proxyType = CQxOptions::kNoProxy;
        options.proxyPort = kDefaultSocksPort;
        options.proxyServer.clear();
        options.proxyUserName.clear();
        options.proxyPassword.clear();
        return;
    }
    options.proxyType = entry.version5 ? CQxOptions::kProxyWithLogin : CQxOptions::kProxyAnonymous;
    options.proxyServer = Trimmed(entry.server);
    options.proxyPort = entry.port;
    options.proxyUserName = Trimmed(entry.userName);
    options.proxyPassword = entry.password;
}

bool AppendProgram(std::wstring& commands, const std::wstring& path)
{
    if (path.empty() || path.find(L';') != std::wstring::npos)
        return false;
    // A path with a blank, such as C:\My Apps\x.exe, is wrapped in double quotes.
    const std::wstring program = path.find(L' ') != std::wstring::npos ? L'"' + path + L'"' : path;
    // "a.exe" followed by "b.exe" gives "a.exe; b.exe", and a list already ending in ';' gets no
    // extra separator.
    if (!commands.empty() && commands.back() != L';')
        commands += L"; ";
    commands += program;
    return true;
}

std::wstring DefaultLogPath(const std::wstring& documentsFolder)
{
    std::wstring path = documentsFolder;
    // "C:\Docs" becomes "C:\Docs\quorvex.txt", and an empty folder gives the bare name.
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path + L"quorvex.txt";
}

ReportSetting TakeReportSetting(bool sendChecked, const std::vector<std::wstring>& rows)
{
    ReportSetting setting;
    for (const std::wstring& row : rows) {
        std::wstring address = Trimmed(row);
        if (!address.empty())
            setting.addresses.push_back(std::move(address));
    }
    // Sending is off when no address is left, even if the box was checked.
    setting.send = sendChecked && !setting.addresses.empty();
    return setting;
}

}  // namespace setup_rules
