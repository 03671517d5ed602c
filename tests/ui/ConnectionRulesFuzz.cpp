// Feeds outside text to the address and exclusion rules of the connection
// pages: a hardware address that is accepted must be twelve upper-case
// hexadecimal digits and stay itself when given again; a kept exclusion
// list never starts or ends with a blank or a dot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/ConnectionRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));

    if (const auto address = connection_rules::NormalizeMacAddress(text)) {
        if (address->size() != 12 || address->find_first_not_of(L"0123456789ABCDEF") != std::wstring::npos ||
            connection_rules::NormalizeMacAddress(*address) != address)
            std::abort();
    }
    const std::wstring kept = connection_rules::TrimExclusions(text);
    if (!kept.empty() && (kept.find_first_of(L" \t.") == 0 || kept.find_last_of(L" \t.") == kept.size() - 1))
        std::abort();
    if (kept.size() > text.size())
        std::abort();
    return 0;
}
