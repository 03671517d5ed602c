#include "ui/MapiMailEx.h"

#include "util/Ansi.h"
#include "util/NoCase.h"

namespace {

constexpr wchar_t kSmtpPrefix[] = L"SMTP:";
constexpr size_t kSmtpPrefixLength = 5;

}  // namespace

CSMTPAddress CMapiMailEx::RecipientOf(const MapiRecipDesc& entry)
{
    CSMTPAddress recipient;
    recipient.address = entry.lpszAddress ? FromAnsi(entry.lpszAddress) : std::wstring();
    if (recipient.address.size() > kSmtpPrefixLength &&
        EqualsNoCase(recipient.address.substr(0, kSmtpPrefixLength), kSmtpPrefix))
        recipient.address.erase(0, kSmtpPrefixLength);
    recipient.name = entry.lpszName ? FromAnsi(entry.lpszName) : std::wstring();
    if (recipient.address.empty())
        recipient.address.swap(recipient.name);
    if (EqualsNoCase(recipient.name, recipient.address))
        recipient.name.clear();
    return recipient;
}

bool CMapiMailEx::PickAddresses(HWND owner, const std::wstring& caption, std::vector<CSMTPAddress>& chosen)
{
    const MapiEntryPoints& mapi = GetEntryPoints();
    if (GetSession() == lhSessionNull || !mapi.address) {
        SetLastResult(MAPI_E_INVALID_SESSION);
        return false;
    }
    std::string title = ToAnsi(caption);
    ULONG count = 0;
    lpMapiRecipDesc entries = nullptr;
    const ULONG result = mapi.address(GetSession(), reinterpret_cast<ULONG_PTR>(owner), title.empty() ? nullptr : title.data(), 1, nullptr, 0,
                                      nullptr, 0, 0, &count, &entries);
    SetLastResult(result);
    if (result != SUCCESS_SUCCESS)
        return false;
    for (ULONG i = 0; entries && i < count; ++i) {
        CSMTPAddress recipient = RecipientOf(entries[i]);
        if (!recipient.address.empty())
            chosen.push_back(std::move(recipient));
    }
    if (entries && mapi.freeBuffer)
        mapi.freeBuffer(entries);
    return true;
}
