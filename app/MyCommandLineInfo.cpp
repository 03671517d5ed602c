/*
 * ParseArguments sorts each argument into a switch or a plain value and passes it to ParseParam.
 * ParseParam sets a bool member through a table of member pointers or records the value.
 * NotificationCode combines the disconnect and close flags into the code sent to a running
 * instance.
 */
#include "app/MyCommandLineInfo.h"

#include "util/NoCase.h"

namespace {

// True when text is a non-empty prefix of word, ignoring case.
bool IsPrefixOf(std::wstring_view text, std::wstring_view word)
{
    // A switch with no text ("/" alone), or one longer than the word, matches nothing. For
    // example, "closed" is not "close".
    if (text.empty() || text.size() > word.size())
        return false;
    return EqualsNoCase(text, word.substr(0, text.size()));
}

}  // namespace

CMyCommandLineInfo::CMyCommandLineInfo(bool userIsAdmin) : m_userIsAdmin(userIsAdmin)
{
}

void CMyCommandLineInfo::ParseParam(std::wstring_view text, bool isFlag, bool /*isLast*/)
{
    if (!isFlag) {
        fileName = text;
        return;
    }
    struct Switch {
        std::wstring_view word;
        bool CMyCommandLineInfo::*flag;
        bool adminOnly;
    };
    static constexpr Switch kSwitches[] = {
        {L"skip", &CMyCommandLineInfo::skip, false},
        {L"disconnect", &CMyCommandLineInfo::disconnect, false},
        {L"close", &CMyCommandLineInfo::close, false},
        {L"debug", &CMyCommandLineInfo::debug, false},
        {L"recover", &CMyCommandLineInfo::recover, true},
    };
    for (const Switch& candidate : kSwitches) {
        // For a non-administrator "recover" is skipped, so "/r" falls through to the unknown
        // switches.
        if (candidate.adminOnly && !m_userIsAdmin)
            continue;
        if (IsPrefixOf(text, candidate.word)) {
            this->*candidate.flag = true;
            return;
        }
    }
    unknownSwitches.emplace_back(text);
}

void CMyCommandLineInfo::ParseArguments(const std::vector<std::wstring>& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const bool isFlag = !argument.empty() && (argument[0] == L'/' || argument[0] == L'-');
        const bool isLast = i + 1 == arguments.size();
        // substr(1) drops the "/" or "-". A lone "-" therefore becomes an empty switch and ends up
        // among the unknown switches.
        ParseParam(isFlag ? std::wstring_view(argument).substr(1) : std::wstring_view(argument), isFlag, isLast);
    }
}

unsigned CMyCommandLineInfo::NotificationCode() const
{
    if (disconnect)
        return close ? 10001 : 10002;
    return close ? 2 : 1;
}
