// Feeds arbitrary answers to the JSON reader and walks what it read with
// the paths the plug-ins use.
#include <cstdint>
#include <cstdlib>

#include "ddns/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CJsonValue value;
    if (!CJsonValue::Parse(text, value)) {
        if (value.GetType() != CJsonValue::Type::Null)
            std::abort();
        return 0;
    }
    for (const char* path : {"result[0].id", "records[type=A,name=home].id", "a.b[1]", "[0][0]", "x\\.y", ""})
        if (const CJsonValue* found = value.Find(path))
            (void)found->GetText().size();
    // The input used as a path on what it read.
    (void)value.Find(text);
    return 0;
}
