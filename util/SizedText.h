#pragma once
// Reading a text from a Windows function that fills a caller's buffer.

#include <windows.h>

#include <string>

// Longest text accepted: the longest path Windows handles, with room for its
// prefix.
inline constexpr size_t kMaxPathText = 0x8000;

// Reads a text from a function that answers its length without the
// terminator, or the size it needs (with the terminator) when the buffer is
// too small, or 0 on failure (the functions of the GetFullPathName kind).
template <typename Fill>
bool ReadSizedText(std::wstring& text, Fill fill)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            buffer.resize(length);
            text = std::move(buffer);
            return true;
        }
        if (length > kMaxPathText) {
            ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        buffer.resize(length);
    }
}
