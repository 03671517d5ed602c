#pragma once
// The rules of the template files dialog that need no window: when the
// same-file box starts checked, when OK may be pressed, which missing file
// is refused and which paths are stored.

#include <functional>
#include <optional>
#include <string>

namespace template_rules {

struct Input {
    std::wstring online;
    std::wstring offline;
    bool sameFile = false;   // "Use the same file for both modes"
};

enum class Field { Online, Offline };
struct Refusal {
    unsigned messageId;
    Field field;
    bool operator==(const Refusal&) const = default;
};

// The box starts checked when no offline template is stored.
bool SameFileOnOpening(const std::wstring& storedOffline);
// OK and the same-file box need an online template.
bool CanConfirm(const Input& input);
// OK: the online file must exist, and the offline one unless the same file
// serves both modes (133, the focus on the missing one).
std::optional<Refusal> Check(const Input& input, const std::function<bool(const std::wstring&)>& fileExists);
// The offline template stored: empty when the same file serves both modes.
std::wstring StoredOffline(const Input& input);

}  // namespace template_rules
