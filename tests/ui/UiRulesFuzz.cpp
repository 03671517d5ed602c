// Feeds arbitrary text to the parsers of stored and outside values the
// windows read: column widths and window position (registry), the
// translator credit of a language library, the ".txt" open command
// (registry), a pasted DNS key clause. Parsed values must survive a round
// trip through their formatter.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/DnsRules.h"
#include "ui/LanguageRules.h"
#include "ui/ShellRules.h"
#include "ui/StatusListRules.h"

using namespace status_list;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<wchar_t>(data[i]));

    const std::vector<int> widths = ParseColumnWidths(text, 3);
    if (!widths.empty() && (widths.size() != 3 || ParseColumnWidths(FormatColumnWidths(widths), 3) != widths))
        std::abort();

    if (const auto pos = ParseWindowPos(text, -11)) {
        const auto again = ParseWindowPos(FormatWindowPos(*pos), -11);
        if (!again || FormatWindowPos(*again) != FormatWindowPos(*pos))
            std::abort();
    }

    const TranslatorCredit credit = SplitTranslatorComment(text);
    if (credit.translator.size() > text.size() || credit.contact.size() > text.size())
        std::abort();

    if (ProgramOfOpenCommand(text).size() > text.size())
        std::abort();

    if (const auto key = dns_rules::ParseKeyClause(text)) {
        const std::wstring again = L"key \"" + key->name + L"\" { secret \"" + key->secret + L"\"; algorithm " +
                                   (key->method == dns_rules::kTsig ? L"hmac-md5" : L"hmac-sha1") + L"; };";
        if (key->name.empty() || key->secret.empty() || !dns_rules::UsesKey(key->method) ||
            (key->name.find(L'"') == std::wstring::npos && !dns_rules::ParseKeyClause(again)))
            std::abort();
    }
    return 0;
}
