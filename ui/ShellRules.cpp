#include "ui/ShellRules.h"

#include "util/Trim.h"
#include "util/Utf.h"

std::wstring ProgramOfOpenCommand(std::wstring_view command)
{
    std::size_t end = command.find(L"\"%1\"");
    if (end == std::wstring_view::npos)
        end = command.find(L"%1");
    std::wstring_view program = text::Trim(command.substr(0, end), text::kBlanks);
    if (program.size() >= 2 && program.front() == L'"' && program.back() == L'"')
        program = program.substr(1, program.size() - 2);
    return std::wstring(program);
}

std::wstring EncodeUrlComponent(std::wstring_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring encoded;
    for (const char byte : utf::ToUtf8(text)) {
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += static_cast<wchar_t>(c);
        } else {
            encoded += L'%';
            encoded += static_cast<wchar_t>(kHex[c >> 4]);
            encoded += static_cast<wchar_t>(kHex[c & 0x0F]);
        }
    }
    return encoded;
}

std::wstring BuildMailtoUrl(std::wstring_view recipient, std::wstring_view subject, std::wstring_view body)
{
    std::wstring url = L"mailto:";
    url += recipient;
    url += L"?subject=";
    url += EncodeUrlComponent(subject);
    url += L"&body=";
    url += EncodeUrlComponent(body);
    return url;
}
