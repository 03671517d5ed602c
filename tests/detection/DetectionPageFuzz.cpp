// Feeds outside bytes to the two readers of detection data: a page's text
// (as the address scanner gets it) and "scripts.cfg". An address found must
// be one the scanner may report; the lists must hold trimmed, non-empty
// entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ddns/InfFile.h"
#include "detection/DetectScript.h"
#include "detection/DetectionRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));

    const bool acceptPrivate = size % 2 == 1;
    if (const auto found = detection_rules::ExtractAddress(text, acceptPrivate, L"10.*; 81.2.3.1-81.2.3.9")) {
        if (!detection_rules::IsAcceptable(*found, acceptPrivate, L"10.*; 81.2.3.1-81.2.3.9") ||
            text.find(*found) == std::wstring::npos)
            std::abort();
    }

    CInfFile file;
    if (file.Parse(text)) {
        CDetectScript scripts;
        scripts.LoadScripts(file);
        for (const auto* list : {&scripts.GetIpList(), &scripts.GetOnList()})
            for (const std::wstring& url : *list)
                if (url.empty() || url.front() == L' ' || url.back() == L' ')
                    std::abort();
    }
    return 0;
}
