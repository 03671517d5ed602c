#include "app/OpenCommand.h"

namespace {

constexpr std::wstring_view kBlanks = L" \t";

std::wstring_view Trim(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::wstring CommandWithoutFileArgument(std::wstring_view command)
{
    size_t cut = command.find(L"%1");
    if (cut != std::wstring_view::npos) {
        if (cut > 0 && command[cut - 1] == L'"')
            --cut;
        command = command.substr(0, cut);
    }
    return std::wstring(Trim(command));
}
