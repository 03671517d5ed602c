/*
 * Turns error codes into texts. A code is first reduced to its Win32 error where it carries one,
 * then looked up through an optional process-wide formatter and after that in the system message
 * table, and finally followed by its number in parentheses. The formatter pointer is atomic, so a
 * lookup on any thread reads it whole.
 */
#include "util/ErrorText.h"

#include "util/UniqueHandle.h"

#include <atomic>
#include <cwchar>

namespace {

std::atomic<ErrorTextFormatter> g_formatter{nullptr};

void TrimTrailingSpace(std::wstring& text)
{
    // Only the end is trimmed; an all-blank text ends empty, because npos erases from 0.
    size_t end = text.find_last_not_of(L"\r\n\t ");
    text.erase(end == std::wstring::npos ? 0 : end + 1);
}

std::wstring FormatMessageIn(HMODULE module, DWORD code, DWORD language)
{
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                  (module ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores the address of its own buffer into buffer, hence
    // the cast of buffer's address; owner releases it on every path.
    DWORD length = ::FormatMessageW(flags, module, code, language, reinterpret_cast<wchar_t*>(&buffer), 0,
                                    nullptr);
    UniqueLocalMemory owner(buffer);
    return length ? std::wstring(buffer, length) : std::wstring();
}

}  // namespace

HRESULT HresultFromWin32(DWORD error)
{
    // For example error 5 becomes (5 | 7 << 16 | 0x80000000) = 0x80070005.
    if (static_cast<HRESULT>(error) <= 0)
        return static_cast<HRESULT>(error);
    return static_cast<HRESULT>((error & 0xFFFF) | (FACILITY_WIN32 << 16) | 0x80000000);
}

bool Win32ErrorOf(HRESULT code, DWORD& error)
{
    DWORD value = static_cast<DWORD>(code);
    // Values below 0x10000 count as plain Win32 numbers, so S_OK gives error 0 and true.
    if (value < 0x10000) {
        error = value;
        return true;
    }
    // E_ACCESSDENIED 0x80070005 yields 5; E_FAIL 0x80004005 has facility 0 and answers false.
    if (code < 0 && HRESULT_FACILITY(code) == FACILITY_WIN32) {
        error = HRESULT_CODE(code);
        return true;
    }
    return false;
}

void SetErrorTextFormatter(ErrorTextFormatter formatter)
{
    g_formatter = formatter;
}

std::wstring FormatMessageText(HMODULE module, DWORD code)
{
    std::wstring text = FormatMessageIn(module, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
    if (text.empty())  // not translated into the user's language: any language will do
        text = FormatMessageIn(module, code, 0);
    return text;
}

std::wstring GetMessageText(HRESULT code)
{
    DWORD error = 0;
    // Both the formatter and the system table are asked with the Win32 number when there is one,
    // otherwise with the HRESULT's raw bits.
    DWORD lookup = Win32ErrorOf(code, error) ? error : static_cast<DWORD>(code);
    std::wstring text;
    if (ErrorTextFormatter formatter = g_formatter)
        text = formatter(lookup);
    if (text.empty())
        text = FormatMessageText(nullptr, lookup);
    TrimTrailingSpace(text);
    return text;
}

std::wstring GetErrorText(HRESULT code)
{
    // Sixteen characters hold the longest form either way: "(0x80004005)" or "(4294967295)" is 12
    // characters plus the null.
    wchar_t number[16];
    DWORD error = 0;
    if (Win32ErrorOf(code, error))
        std::swprintf(number, std::size(number), L"(%lu)", error);
    else
        std::swprintf(number, std::size(number), L"(0x%08lX)", static_cast<unsigned long>(code));
    std::wstring text = GetMessageText(code);
    if (!text.empty())
        text += L' ';
    return text + number;
}
