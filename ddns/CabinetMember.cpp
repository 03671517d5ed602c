#include "ddns/CabinetMember.h"

bool IsPlainCabinetMemberName(std::wstring_view name)
{
    constexpr size_t kMaxName = 255;
    if (name.empty() || name.size() > kMaxName)
        return false;
    if (name.find(L"..") != std::wstring_view::npos)
        return false;
    for (wchar_t c : name) {
        if (c < 0x20 || c == 0x7F)
            return false;
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            return false;
    }
    // "name." and "name " are the same file as "name" for the system.
    return name.back() != L'.' && name.back() != L' ';
}
