/*
 * Holds every global option as a plain member and describes each one in a single constant table of
 * name, kind, pointer-to-member, default and flags. Loaders and savers walk Fields() or look up
 * FindField() and reach the member through the pointer, and the constructor takes its defaults
 * from the same table. ApplyBounds clamps the loaded values, and GetProxySettings reads the proxy
 * through a bounded copy.
 */
#include "core/QxOptions.h"

#include <array>
#include <string_view>

#include "util/NoCase.h"

namespace {

using Kind = CQxOptions::Kind;
using O = CQxOptions;

// Builds a number entry; the text pointer stays null, so a user of the table must pick the member
// by kind.
constexpr CQxOptions::Field Number(const wchar_t* name, std::uint32_t O::*member, std::uint32_t value,
                                   unsigned flags = O::kNone)
{
    return {name, Kind::Number, member, nullptr, value, flags};
}

// Builds a text or password entry with default 0 and no flags; texts are left empty by the
// constructor.
constexpr CQxOptions::Field Text(const wchar_t* name, std::wstring O::*member, Kind kind = Kind::Text)
{
    return {name, kind, nullptr, member, 0, O::kNone};
}

// FindField returns the first match, so a name listed twice would hide its later entry.
constexpr auto kFields = std::to_array<CQxOptions::Field>({
    Number(L"HideUnusedServices", &O::hideUnusedServices, 0),
    Number(L"AutoDetectConnection", &O::autoDetectConnection, 1),
    Number(L"Timeout", &O::timeout, 30),
    Number(L"UpdateDisconnection", &O::updateDisconnection, 0),
    Number(L"DisconnectShutdown", &O::disconnectShutdown, 0),
    Number(L"DisconnectLogoff", &O::disconnectLogoff, 0),
    Number(L"IgnoreInvalidCert", &O::ignoreInvalidCert, 0),
    Number(L"ResolveHostNames", &O::resolveHostNames, 0),
    Number(L"UpdateAgainInRow", &O::updateAgainInRow, 1),
    Number(L"InRowDelay", &O::inRowDelay, 25),
    Number(L"UpdateAgainFailure", &O::updateAgainFailure, 1),
    Number(L"FailureDelay", &O::failureDelay, 60),
    Number(L"FailureLimited", &O::failureLimited, 0),
    Number(L"FailureAttempts", &O::failureAttempts, 10),
    Number(L"SendReport", &O::sendReport, 0),
    Number(L"BlinkIndicator", &O::blinkIndicator, 0),
    Number(L"RememberPos", &O::rememberPos, 1),
    Number(L"AutoPopup", &O::autoPopup, 1),
    Number(L"UseSmallIcons", &O::useSmallIcons, 0),
    Number(L"ShowBalloons", &O::showBalloons, 1),
    Number(L"StealthMode", &O::stealthMode, 0, O::kSkippable),
    Number(L"CloseAfterUpdate", &O::closeAfterUpdate, 0, O::kSkippable),
    Number(L"Startup", &O::startup, 1),
    Number(L"CheckUpgrade", &O::checkUpgrade, 1),
    Number(L"AcceptBetaUpgrade", &O::acceptBetaUpgrade, 0),
    Number(L"AutoUpgrade", &O::autoUpgrade, 0),
    Text(L"ConnectionUrl", &O::connectionUrl),
    Text(L"IPFileName", &O::ipFileName),
    Text(L"ConnectionCmd", &O::connectionCmd),
    Text(L"DisconnectionCmd", &O::disconnectionCmd),
    Number(L"TestRunningApp", &O::testRunningApp, 0),
    Number(L"UseIEProxySettings", &O::useIEProxySettings, 0),
    Number(L"ProxyType", &O::proxyType, O::kNoProxy),
    Number(L"ProxyPort", &O::proxyPort, 1080),
    Text(L"ProxyServer", &O::proxyServer),
    Text(L"ProxyUserName", &O::proxyUserName),
    Text(L"ProxyPassword", &O::proxyPassword, Kind::Password),
    Number(L"Enabled", &O::enabled, 1, O::kNotSaved),
    Number(L"Language", &O::language, 0),
    Number(L"Global", &O::global, 0, O::kMachineWide),
});

}  // namespace

std::span<const CQxOptions::Field> CQxOptions::Fields()
{
    return kFields;
}

const CQxOptions::Field* CQxOptions::FindField(std::wstring_view name)
{
    // Linear and case-insensitive: "timeout" finds the "Timeout" entry; an unknown name gives
    // null.
    for (const Field& field : kFields) {
        if (EqualsNoCase(field.name, name))
            return &field;
    }
    return nullptr;
}

CQxOptions::CQxOptions()
{
    // Only numbers are assigned; a number member left out of the table would stay uninitialized.
    for (const Field& field : kFields) {
        if (field.kind == Kind::Number)
            this->*field.number = field.defaultValue;
    }
}

void CQxOptions::ApplyBounds()
{
    // Example: 400 becomes 365; a delay of 0 turns repetition in a row off.
    if (inRowDelay > kMaxInRowDelay)
        inRowDelay = kMaxInRowDelay;
    if (inRowDelay == 0)
        updateAgainInRow = 0;
    if (failureAttempts > kMaxFailureAttempts)
        failureAttempts = kMaxFailureAttempts;

    // Runs before the login check, so a type 2 without a server ends as 0 and never reaches it; a
    // type of 3 also becomes 0.
    if (proxyServer.empty() || proxyPort == 0 || proxyType > kProxyWithLogin)
        proxyType = kNoProxy;
    // Example: type 2 with a user name but no password becomes type 1 with both fields empty.
    if (proxyType == kProxyWithLogin && (proxyUserName.empty() || proxyPassword.empty())) {
        proxyType = kProxyAnonymous;
        proxyUserName.clear();
        proxyPassword.clear();
    }
}

ProxySettings CQxOptions::GetProxySettings() const
{
    // Bounds a copy, so the stored values keep what the user entered and this method stays const.
    CQxOptions bounded = *this;
    bounded.ApplyBounds();
    ProxySettings proxy;
    // Values 0, 1 and 2 line up with None, Socks4 and Socks5.
    proxy.type = static_cast<::ProxyType>(bounded.proxyType);
    proxy.server = bounded.proxyServer;
    proxy.port = static_cast<std::uint16_t>(bounded.proxyPort);
    proxy.userName = bounded.proxyUserName;
    proxy.password = bounded.proxyPassword;
    return proxy;
}
