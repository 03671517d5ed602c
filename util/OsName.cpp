/*
 * Gets the operating system's name from WMI. GetOsName sets up COM security, tolerating a process
 * that already set it, then queries ROOT\CIMV2 for the first Win32_OperatingSystem row. From that
 * row it reads three text properties through a VARIANT wrapper that clears itself. ComposeOsName
 * joins them into one bounded name. BSTRs are held in unique_ptrs that free them with
 * SysFreeString, so every early return releases them.
 */
#include "util/OsName.h"

#include <oleauto.h>
#include <wbemidl.h>
#include <wrl/client.h>

#include <memory>

using Microsoft::WRL::ComPtr;

namespace {

// Every name is cut to this many characters.
constexpr size_t kMaxOsName = 128;

struct BstrDeleter {
    void operator()(BSTR text) const noexcept { ::SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<OLECHAR, BstrDeleter>;

UniqueBstr MakeBstr(const wchar_t* text)
{
    return UniqueBstr(::SysAllocString(text));
}

// A VARIANT that clears itself.
class CVariant {
public:
    CVariant() { ::VariantInit(&m_value); }
    ~CVariant() { ::VariantClear(&m_value); }
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;

    VARIANT* get() { return &m_value; }
    // The text, or empty when the property is null or not a text.
    std::wstring Text() const
    {
        // A property WMI reports as null, or as a non-text type, reads as empty, and ComposeOsName
        // then leaves that part out.
        if (m_value.vt != VT_BSTR || !m_value.bstrVal)
            return {};
        return std::wstring(m_value.bstrVal, ::SysStringLen(m_value.bstrVal));
    }

private:
    VARIANT m_value;
};

std::wstring ReadText(IWbemClassObject& object, const wchar_t* property)
{
    CVariant value;
    if (FAILED(object.Get(property, 0, value.get(), nullptr, nullptr)))
        return {};
    return value.Text();
}

HRESULT InitializeSecurity()
{
    // With -1, COM chooses the authentication services. RPC_E_TOO_LATE means the process already
    // set its security, which serves as well.
    const HRESULT hr = ::CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                              RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
    return hr == RPC_E_TOO_LATE ? S_OK : hr;  // initialised already
}

HRESULT QueryOperatingSystem(ComPtr<IWbemClassObject>& system)
{
    ComPtr<IWbemLocator> locator;
    HRESULT hr = ::CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&locator));
    if (FAILED(hr))
        return hr;
    const UniqueBstr space = MakeBstr(L"ROOT\\CIMV2");
    ComPtr<IWbemServices> services;
    hr = locator->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services);
    if (FAILED(hr))
        return hr;
    // Impersonate for the calls whatever security the process was given
    // before us; where the proxy takes no blanket the default serves.
    ::CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                        RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    const UniqueBstr language = MakeBstr(L"WQL");
    const UniqueBstr query = MakeBstr(L"SELECT * FROM Win32_OperatingSystem");
    ComPtr<IEnumWbemClassObject> rows;
    // The forward-only, return-immediately query yields rows as they arrive; only the first one is
    // taken.
    hr = services->ExecQuery(language.get(), query.get(),
                             WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, &rows);
    if (FAILED(hr))
        return hr;
    ULONG returned = 0;
    // Next may succeed with zero rows returned, so the count, not just the HRESULT, decides
    // between success and not found.
    hr = rows->Next(static_cast<LONG>(WBEM_INFINITE), 1, &system, &returned);
    if (FAILED(hr))
        return hr;
    return returned == 1 ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
}

}  // namespace

// Trailing blanks of the caption are trimmed; an all-blank caption becomes empty. The caption "A B
// ", no service pack and the architecture "64-bit" give "A B (64-bit)".
std::wstring ComposeOsName(std::wstring_view caption, std::wstring_view servicePack, std::wstring_view architecture)
{
    // Some versions end the caption with a blank.
    std::wstring name(caption.substr(0, caption.find_last_not_of(L' ') + 1));
    if (!servicePack.empty())
        name.append(L" ").append(servicePack);
    if (!architecture.empty())
        name.append(L" (").append(architecture).append(L")");
    if (name.size() > kMaxOsName)
        name.resize(kMaxOsName);
    return name;
}

HRESULT GetOsName(std::wstring& name)
{
    // The name is cleared first, so every failure leaves it empty.
    name.clear();
    HRESULT hr = InitializeSecurity();
    if (FAILED(hr))
        return hr;
    ComPtr<IWbemClassObject> system;
    hr = QueryOperatingSystem(system);
    if (FAILED(hr))
        return hr;

    name = ComposeOsName(ReadText(*system.Get(), L"Caption"), ReadText(*system.Get(), L"CSDVersion"),
                         ReadText(*system.Get(), L"OSArchitecture"));
    return S_OK;
}
