#pragma once
// BSTR strings at the COM boundary: one made from a text (freed with the
// object) and the text of one received (freed on reading).

#include <oleauto.h>
#include <windows.h>

#include <memory>
#include <string>

struct BstrFree {
    void operator()(OLECHAR* text) const { SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<OLECHAR, BstrFree>;

inline UniqueBstr MakeBstr(const std::wstring& text)
{
    return UniqueBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// The text of a BSTR the callee allocated; the string is freed.
inline std::wstring TakeBstr(BSTR text)
{
    const UniqueBstr owned(text);
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// The text form of a variant (empty when it has none).
inline std::wstring VariantText(const VARIANT& value)
{
    VARIANT text;
    VariantInit(&text);
    std::wstring result;
    // The system does not change its source; its declaration lacks the const.
    if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR)))
        result.assign(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return result;
}
