/*
 * Cuts at the first "%1", one character earlier when a quote opens it, so that "app.exe" "%1" -x
 * becomes "app.exe".
 */
#include "app/OpenCommand.h"

#include "util/Trim.h"


std::wstring CommandWithoutFileArgument(std::wstring_view command)
{
    size_t cut = command.find(L"%1");
    if (cut != std::wstring_view::npos) {
        if (cut > 0 && command[cut - 1] == L'"')
            --cut;
        command = command.substr(0, cut);
    }
    return std::wstring(text::Trim(command, text::kBlanks));
}
