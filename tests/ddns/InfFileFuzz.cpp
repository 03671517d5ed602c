// Feeds arbitrary bytes to the INF reader and walks every line and field of
// whatever it accepts.
#include "ddns/InfFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInfFile file;
    if (!file.Parse(CInfFile::Decode({data, size})))
        return 0;
    for (const std::wstring& section : file.GetSectionNames()) {
        CInfFile::Context line;
        for (bool ok = file.FindFirstLine(section, line); ok; ok = file.FindNextLine(line)) {
            std::wstring text;
            int32_t value;
            const size_t count = file.GetFieldCount(line);
            for (size_t i = 0; i <= count; ++i) {
                if (i > 0 && !file.GetStringField(line, i, text))
                    std::abort();  // every counted value exists
                file.GetIntField(line, i, value);
            }
            if (file.GetStringField(line, 0, text)) {
                CInfFile::Context found;
                if (!file.FindFirstLine(section, text, found))
                    std::abort();  // a line's own key finds a line
            }
        }
    }
    return 0;
}
