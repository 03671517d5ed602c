// Decodes arbitrary text and checks that the encoder and decoder agree:
// encoding the decoded bytes gives canonical text that decodes back to the
// same bytes, and the wide decoder skips exactly what the narrow one skips.
#include "util/Base64.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input read as 16-bit code units, and the narrow text the decoder must
// treat the same: units outside ASCII dropped.
std::pair<std::wstring, std::string> WideInput(const uint8_t* data, size_t size)
{
    std::wstring wide;
    std::string ascii;
    for (size_t i = 0; i + 1 < size; i += 2) {
        auto unit = static_cast<wchar_t>(data[i] | data[i + 1] << 8);
        wide.push_back(unit);
        if (unit < 0x80)
            ascii.push_back(static_cast<char>(unit));
    }
    return {wide, ascii};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> bytes = CBase64::Decode(text);

    std::string encoded = CBase64::Encode(bytes);
    Check(encoded.size() == (bytes.size() + 2) / 3 * 4);
    Check(CBase64::Decode(encoded) == bytes);
    Check(CBase64::EncodeWide(bytes) == std::wstring(encoded.begin(), encoded.end()));

    auto [wide, ascii] = WideInput(data, size);
    Check(CBase64::Decode(wide) == CBase64::Decode(ascii));
    return 0;
}
