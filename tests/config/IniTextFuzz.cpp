// Feeds arbitrary bytes to the configuration file reader and checks that
// whatever it reads is written and read back to the same sections.
#include "config/IniText.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool Same(const CIniText::Sections& a, const CIniText::Sections& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i]->GetName() != b[i]->GetName())
            return false;
        const auto& x = a[i]->GetEntries();
        const auto& y = b[i]->GetEntries();
        if (x.size() != y.size())
            return false;
        for (size_t j = 0; j < x.size(); ++j) {
            if (x[j].key != y[j].key || x[j].value != y[j].value)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIniText::Sections first;
    if (!CIniText::Parse(CIniText::Decode({data, size}), first))
        return 0;
    const std::vector<uint8_t> written = CIniText::Encode(CIniText::Format(first, L"date", L"version"));
    CIniText::Sections second;
    if (!CIniText::Parse(CIniText::Decode(written), second) || !Same(first, second))
        std::abort();
    return 0;
}
