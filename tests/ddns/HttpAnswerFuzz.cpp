// Feeds arbitrary answers of a service to the meta-tag search and the
// answer patterns; a found content is never longer than its cap.
#include <cstdint>
#include <cstdlib>

#include "ddns/HttpAnswer.h"
#include "ddns/HttpServiceInformation.h"
#include "util/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = utf::FromUtf8({reinterpret_cast<const char*>(data), size});
    std::wstring content;
    for (const wchar_t* name : {L"status", L"salt", L""}) {
        if (http_answer::FindMetaContent(text, name, content) && content.size() > 49)
            std::abort();
    }
    CHttpServiceInformation section;
    section.responses = {{L"go#d", 26}, {L"badauth", -12}};
    const int result = http_answer::ClassifyAnswer(section, text);
    if (result != 26 && result != -12 && result != 22)
        std::abort();
    return 0;
}
