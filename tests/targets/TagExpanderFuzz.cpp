// Feeds outside text (a template file's bytes) through decoding and tag
// expansion: nothing may crash, and the result never holds more than the
// input's characters plus the values written for its tags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "targets/TagExpander.h"
#include "targets/TemplateText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::wstring line : template_text::SplitLines(template_text::Decode(bytes))) {
        const size_t before = line.size();
        size_t values = 0;
        tags::Expand(line, [&values](wchar_t letter) {
            if (letter >= L'A' && letter <= L'Z')
                std::abort();  // letters arrive lowered
            ++values;
            return std::wstring(L"<v>");
        });
        if (line.size() > before + values * 3)
            std::abort();
    }
    return 0;
}
