// Feeds arbitrary text to the script template language and to the reply
// helpers; the masked display text must never hold a secret.
#include <cstdint>
#include <cstdlib>

#include "FakeScriptHost.h"
#include "ddns/ScriptDialogue.h"
#include "ddns/ScriptExpander.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = utf::FromUtf8({reinterpret_cast<const char*>(data), size});
    CFakeScriptHost host;
    CScriptExpander expander(host);
    const auto result = expander.Expand(text);
    if (result.display.find(host.password) != std::wstring::npos && text.find(host.password) == std::wstring::npos)
        std::abort();
    CScriptDialogue::ExtractChallenge(text);
    CScriptCommand step{L"", text, 1};
    CScriptDialogue::MatchReply(step, result.text);
    return 0;
}
