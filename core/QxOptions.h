#pragma once
// The program's global options: every value of the "Options" key with its
// default, listed once in table order, and the bounds applied to them.
// The same table drives the registry, the configuration file and the
// defaults, so that they cannot drift apart.

#include <cstdint>
#include <span>
#include <string>

#include "core/ProxySettings.h"

class CQxOptions {
public:
    enum class Kind { Number, Text, Password };

    enum Flags : unsigned {
        kNone = 0,
        kMachineWide = 1,   // always read and written under HKEY_LOCAL_MACHINE ("Global")
        kNotSaved = 2,      // written only by the sleep and wake-up commands ("Enabled")
        kSkippable = 4,     // not read on a start with the skip switch
    };

    struct Field {
        const wchar_t* name;
        Kind kind;
        std::uint32_t CQxOptions::*number;  // Kind::Number
        std::wstring CQxOptions::*text;     // Kind::Text and Kind::Password
        std::uint32_t defaultValue;         // Kind::Number; texts default to empty
        unsigned flags;
    };

    // Every option, in table order.
    static std::span<const Field> Fields();
    static const Field* FindField(std::wstring_view name);

    // All options at their defaults.
    CQxOptions();

    // Forces the values into their bounds: "InRowDelay" at most 365, and
    // "UpdateAgainInRow" off when it is 0; "FailureAttempts" at most 999;
    // "ProxyType" 0 without a server or a port (or when it is no known
    // type), and type 2 without a user name or a password falls back to 1
    // with both credentials cleared.
    void ApplyBounds();
    // The SOCKS proxy of the TCP transports, within the bounds.
    ProxySettings GetProxySettings() const;

    static constexpr std::uint32_t kMaxInRowDelay = 365;
    static constexpr std::uint32_t kMaxFailureAttempts = 999;
    enum ProxyType : std::uint32_t { kNoProxy = 0, kProxyAnonymous = 1, kProxyWithLogin = 2 };

    std::uint32_t hideUnusedServices;
    std::uint32_t autoDetectConnection;
    std::uint32_t timeout;
    std::uint32_t updateDisconnection;
    std::uint32_t disconnectShutdown;
    std::uint32_t disconnectLogoff;
    std::uint32_t ignoreInvalidCert;
    std::uint32_t resolveHostNames;
    std::uint32_t updateAgainInRow;
    std::uint32_t inRowDelay;
    std::uint32_t updateAgainFailure;
    std::uint32_t failureDelay;
    std::uint32_t failureLimited;
    std::uint32_t failureAttempts;
    std::uint32_t sendReport;
    std::uint32_t blinkIndicator;
    std::uint32_t rememberPos;
    std::uint32_t autoPopup;
    std::uint32_t useSmallIcons;
    std::uint32_t showBalloons;
    std::uint32_t stealthMode;
    std::uint32_t closeAfterUpdate;
    std::uint32_t startup;
    std::uint32_t checkUpgrade;
    std::uint32_t acceptBetaUpgrade;
    std::uint32_t autoUpgrade;
    std::wstring connectionUrl;
    std::wstring ipFileName;
    std::wstring connectionCmd;
    std::wstring disconnectionCmd;
    std::uint32_t testRunningApp;
    std::uint32_t useIEProxySettings;
    std::uint32_t proxyType;
    std::uint32_t proxyPort;
    std::wstring proxyServer;
    std::wstring proxyUserName;
    std::wstring proxyPassword;
    std::uint32_t enabled;
    std::uint32_t language;
    std::uint32_t global;
};
