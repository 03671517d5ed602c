#pragma once
// One request parameter of a dynamic DNS service, as its plug-in file
// declares it: a constant, a variable computed for each request, or a user
// setting that each host fills in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace param_kind {
// Variables ("%name" values of a plug-in).
inline constexpr int kUserAgent = 1;
inline constexpr int kLogin = 2;
inline constexpr int kPassword = 3;
inline constexpr int kHostName = 4;
inline constexpr int kDnsName = 5;
inline constexpr int kDomain = 6;
inline constexpr int kSubdomain = 7;
inline constexpr int kTld = 8;
inline constexpr int kGtld = 9;
inline constexpr int kOwnDomain = 10;
inline constexpr int kOnline = 11;
inline constexpr int kState = 12;
inline constexpr int kConnection = 13;
inline constexpr int kLastIp = 14;
inline constexpr int kIpAddress = 15;
inline constexpr int kPort = 16;
inline constexpr int kAddressAndPort = 17;
inline constexpr int kChallenge = 18;
inline constexpr int kTimeGen = 19;
inline constexpr int kPasswordHash = 20;
inline constexpr int kMd5Password = 21;
inline constexpr int kSign = 22;
inline constexpr int kTick = 23;
inline constexpr int kUptime = 24;
inline constexpr int kLogUser = 25;
// User settings (typed parameters).
inline constexpr int kString = 26;
inline constexpr int kNumber = 27;
inline constexpr int kBoolean = 28;
inline constexpr int kList = 29;
inline constexpr int kCname = 30;
}  // namespace param_kind

// How a password is transformed before it is sent.
enum class PasswordTransform : int { Plain = 0, Md5 = 1, Sha256 = 2, Sha384 = 3, Sha512 = 4, GnuDip = 5 };

class CParameter {
public:
    // Flag bits.
    static constexpr uint32_t kOnline = 0x1;
    static constexpr uint32_t kOffline = 0x2;
    static constexpr uint32_t kModeMask = kOnline | kOffline;
    static constexpr uint32_t kVariable = 0x4;
    static constexpr uint32_t kTyped = 0x8;
    static constexpr uint32_t kNamed = 0x10;
    static constexpr int kKindShift = 5;
    static constexpr uint32_t kKindMask = 0xFFFFu << kKindShift;

    std::wstring name;         // without leading "@"
    std::wstring label;        // user settings: from the "Strings" section
    std::wstring description;  // user settings: from the "Strings" section
    std::wstring value;        // literal, "%variable" text or current setting
    std::wstring choice;       // "boolean" and "list": the preselected item
    std::vector<std::wstring> items;  // "boolean" and "list"
    uint32_t flags = 0;
    PasswordTransform transform = PasswordTransform::Plain;

    uint32_t GetMode() const { return flags & kModeMask; }
    bool IsVariable() const { return (flags & kVariable) != 0; }
    bool IsTyped() const { return (flags & kTyped) != 0; }
    bool IsNamed() const { return (flags & kNamed) != 0; }
    // Typed but not a variable: each host keeps its own value.
    bool IsSetting() const { return IsTyped() && !IsVariable(); }
    int GetKind() const { return static_cast<int>((flags & kKindMask) >> kKindShift); }
    void SetKind(int kind);
    // Whether the parameter takes part in an online (or offline) update.
    bool AppliesTo(bool online) const { return (flags & (online ? kOnline : kOffline)) != 0; }

    // The variable a text begins with (any case; the first name of the
    // table that begins the text wins). 0 when none; `length` is the length
    // of the matched name.
    static int MatchVariable(std::wstring_view text, size_t& length);
    // The kind of a user-setting type name ("string", "number", "boolean",
    // "list", "cname", any case); 0 when none.
    static int MatchSettingType(std::wstring_view type);
    // The transform named by the extra data of a "password" variable.
    static PasswordTransform MatchTransform(std::wstring_view text);

    // Splits the value of a "boolean" or "list" into its items at "|" and
    // blanks; a "*" marks the preselected item, which becomes the value
    // (the first item when none is marked).
    void SplitItems();
    // Checks a new user setting: a "number" that reads as 0 becomes "0";
    // a "boolean" or "list" gets its items. False when the setting is to be
    // dropped (a "boolean" or "list" of fewer than two items).
    bool ValidateSetting();
};

// The decimal integer a text begins with, as the C library's atoi reads it
// (leading blanks and a sign allowed; 0 without digits).
int32_t ReadLeadingInt(std::wstring_view text);
