#pragma once
// The rules of the setup sheet's pages that need no window: which controls
// of the Update page are enabled, what the Proxy page stores and refuses,
// how a chosen program joins a command list, the log file offered by
// default, and what the Notifications page stores.

#include <cstdint>
#include <string>
#include <vector>

class CQxOptions;

namespace setup_rules {

// ---- Update page ----
struct UpdateChecks {
    bool timeout = false;         // "Update requests time out after"
    bool forceInRow = false;      // "Force update after ... days"
    bool retry = false;           // "Try to update again in case of failure"
    bool limitAttempts = false;   // "Update attempts:"
};
struct UpdateEnabling {
    bool timeoutNumber = false;
    bool inRowNumber = false;
    bool retryControls = false;   // delay label, number and unit; the attempts box
    bool attemptsNumber = false;
    bool showUnlimited = false;   // "(unlimited)" stands in for the number
};
UpdateEnabling EnableUpdateControls(const UpdateChecks& checks);

// ---- Proxy page ----
constexpr std::uint32_t kDefaultSocksPort = 1080;
constexpr std::uint32_t kMaxPort = 65535;

struct ProxyEntry {
    bool socks = false;
    bool version5 = false;
    std::wstring server;
    std::uint32_t port = kDefaultSocksPort;
    std::wstring userName;
    std::wstring password;
};
enum class ProxyField { None, Server, Port, UserName, Password };
struct Refusal {
    ProxyField field = ProxyField::None;
    unsigned messageId = 0;   // 0: accepted
};
// The first field that keeps the page from being stored, with its message.
Refusal CheckProxy(const ProxyEntry& entry);
// Stores an accepted entry: without SOCKS the proxy is off with the default
// port and no server or credentials.
void StoreProxy(const ProxyEntry& entry, CQxOptions& options);

// ---- Events / Log page ----
// Appends a program chosen with "..." to a list of commands separated by
// ";", quoted when its path has a blank. False, and the list unchanged,
// for a path with a ";", which would split into two commands.
bool AppendProgram(std::wstring& commands, const std::wstring& path);
// The log file offered when logging is switched on without a name.
std::wstring DefaultLogPath(const std::wstring& documentsFolder);

// ---- Notifications page ----
struct ReportSetting {
    bool send = false;
    std::vector<std::wstring> addresses;
};
// The recipients of the list, blank rows dropped; sending is off when
// none is left.
ReportSetting TakeReportSetting(bool sendChecked, const std::vector<std::wstring>& rows);

}  // namespace setup_rules
