// Feeds outside bytes to the "mac.cfg" reader as UTF-16 text; every preset
// it returns must be made only of the accepted characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "detection/DetectionRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    for (const std::wstring& preset : detection_rules::ParseMacPresets(text)) {
        if (preset.empty() || preset.find_first_not_of(L"0123456789ABCDEF:-") != std::wstring::npos)
            std::abort();
    }
    return 0;
}
