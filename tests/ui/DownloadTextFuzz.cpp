// Feeds arbitrary package addresses (they come from the maker's version
// file) and templates to the progress window's texts: no crash, and the
// host shown never carries the credentials of an address.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/DownloadProgressText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<wchar_t>(data[i]));

    const CDownloadProgressText shown;
    const std::wstring host = CDownloadProgressText::Host(text);
    if (host.find(L'@') != std::wstring::npos)
        std::abort();
    shown.Source(text);
    shown.Extracting(text);

    // The same bytes as a translated template with too few values.
    CDownloadProgressText::Fill(text, {L"1"});
    DownloadTexts texts;
    texts.seconds = text;
    texts.timeLeft = text;
    const CDownloadProgressText translated(texts);
    translated.Remaining(size, size * 2 + 1, 1.0 + static_cast<double>(size));
    return 0;
}
