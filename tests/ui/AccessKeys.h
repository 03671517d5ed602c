#pragma once
// Access keys ("&x") of menu items and dialog controls: two items of one
// menu level or one dialog must not share one.

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/UiDriver.h"

// The access key of a text, lower case; 0 when it has none ("&&" is an
// ampersand, not an access key).
inline wchar_t AccessKey(const std::wstring& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        wchar_t key[2] = {text[i + 1], 0};
        CharLowerW(key);
        return key[0];
    }
    return 0;
}

// The access keys more than one of the texts uses; empty when each has its
// own.
inline std::wstring SharedAccessKeys(const std::vector<std::wstring>& texts)
{
    std::wstring seen, shared;
    for (const std::wstring& text : texts) {
        const wchar_t key = AccessKey(text);
        if (!key)
            continue;
        if (seen.find(key) == std::wstring::npos)
            seen += key;
        else if (shared.find(key) == std::wstring::npos)
            shared += key;
    }
    return shared;
}

// The shared access keys of a menu and each of its submenus, each level
// named by its title: "&Help: f".
inline std::vector<std::wstring> SharedAccessKeysOfEveryLevel(const std::vector<ui_driver::MenuEntry>& entries,
                                                              const std::wstring& title = L"top")
{
    std::vector<std::wstring> texts, clashes;
    for (const ui_driver::MenuEntry& entry : entries)
        texts.push_back(entry.text);
    if (const std::wstring shared = SharedAccessKeys(texts); !shared.empty())
        clashes.push_back(title + L": " + shared);
    for (const ui_driver::MenuEntry& entry : entries) {
        const std::vector<std::wstring> inner = SharedAccessKeysOfEveryLevel(entry.submenu, entry.text);
        clashes.insert(clashes.end(), inner.begin(), inner.end());
    }
    return clashes;
}
