/*
 * Shows, checks and stores the fields of a DNS update account on a page it borrows: method, name,
 * server, port, key name and secret, plus an optional include box. Show fills the controls and
 * subclasses the two key fields, so pasting a recognised key clause sets the method, name and
 * secret at once. Validate checks the values gathered by Read through CheckAccount, and Apply
 * writes them into an account. The key fields are enabled only for methods that use a key.
 */
#include "ui/DnsAccountFields.h"

#include <commctrl.h>

#include <string>

#include "config/ItemRules.h"
#include "dnsupdate/DnsAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"

namespace {

constexpr int kPortDigits = 5;
// This id pairs SetWindowSubclass in Show with RemoveWindowSubclass in KeyFieldProc.
constexpr UINT_PTR kKeyFieldSubclass = 1;

// The clipboard's text; empty when it holds none.
std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // A key clause is short: a longer text is not one.
            constexpr size_t kMaxClause = 4096;
            // Reading at most one character past the limit keeps an oversized text recognisably
            // too long without copying all of it.
            text.assign(chars, wcsnlen(chars, kMaxClause + 1));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace

void CDnsAccountFields::Show(const CDnsAccount& account) const
{
    const HWND methods = m_page.Item(IDC_DNS_METHOD);
    for (const std::wstring& method : dns_pages::LoadStringList(IDS_DNS_METHODS))
        SendMessageW(methods, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(method.c_str()));
    // The account's method passes through NormalizeMethod and serves directly as the combo index,
    // so the IDS_DNS_METHODS list must follow the method numbering.
    SendMessageW(methods, CB_SETCURSEL, static_cast<WPARAM>(dns_rules::NormalizeMethod(account.GetMethod())), 0);

    SendMessageW(m_page.Item(IDC_DNS_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    SendMessageW(m_page.Item(IDC_DNS_PORT), EM_LIMITTEXT, kPortDigits, 0);
    m_page.SetItemText(IDC_DNS_NAME, account.GetLiteralName());
    m_page.SetItemText(IDC_DNS_SERVER, account.GetServer());
    m_page.SetItemText(IDC_DNS_PORT, std::to_wstring(account.GetPort()));
    m_page.SetItemText(IDC_DNS_KEY_NAME, account.GetLogin());
    m_page.SetItemText(IDC_DNS_KEY_VALUE, account.GetPassword());
    // The include box exists only on some pages; without it the flag is neither shown nor changed.
    if (m_page.Item(IDC_DNS_INCLUDE))
        CheckDlgButton(m_page.GetHwnd(), IDC_DNS_INCLUDE, account.IsIncluded() ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {IDC_DNS_KEY_NAME, IDC_DNS_KEY_VALUE})
        SetWindowSubclass(m_page.Item(id), &KeyFieldProc, kKeyFieldSubclass, reinterpret_cast<DWORD_PTR>(this));
    EnableKey();
}

LRESULT CALLBACK CDnsAccountFields::KeyFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 UINT_PTR /*id*/, DWORD_PTR data)
{
    // A paste that parses as a key clause is consumed here; any other paste goes on to the default
    // handling.
    if (message == WM_PASTE && reinterpret_cast<const CDnsAccountFields*>(data)->PasteKeyClause())
        return 0;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &KeyFieldProc, kKeyFieldSubclass);
    return DefSubclassProc(window, message, wParam, lParam);
}

bool CDnsAccountFields::PasteKeyClause() const
{
    const std::optional<dns_rules::KeyClause> key = dns_rules::ParseKeyClause(ClipboardText(m_page.GetHwnd()));
    if (!key)
        return false;
    SendMessageW(m_page.Item(IDC_DNS_METHOD), CB_SETCURSEL, static_cast<WPARAM>(key->method), 0);
    m_page.SetItemText(IDC_DNS_KEY_NAME, key->name);
    m_page.SetItemText(IDC_DNS_KEY_VALUE, key->secret);
    EnableKey();
    return true;
}

bool CDnsAccountFields::OnCommand(UINT id, UINT code) const
{
    if (id == IDC_DNS_METHOD && code == CBN_SELCHANGE) {
        EnableKey();
        return true;
    }
    if (id == IDC_DNS_DEFAULTS && code == BN_CLICKED) {
        m_page.SetItemText(IDC_DNS_PORT, std::to_wstring(CDnsAccount::kDefaultPort));
        // Defaults reset only the port and method; the name, server and key fields keep their
        // text.
        SendMessageW(m_page.Item(IDC_DNS_METHOD), CB_SETCURSEL, dns_rules::kUnsecure, 0);
        EnableKey();
        return true;
    }
    return false;
}

int CDnsAccountFields::SelectedMethod() const
{
    // The selection index, -1 when nothing is selected, passes through NormalizeMethod just as a
    // stored method does in Show.
    return dns_rules::NormalizeMethod(static_cast<int>(SendMessageW(m_page.Item(IDC_DNS_METHOD), CB_GETCURSEL, 0, 0)));
}

dns_rules::AccountInput CDnsAccountFields::Read() const
{
    dns_rules::AccountInput input;
    input.name = m_page.GetItemText(IDC_DNS_NAME);
    input.server = m_page.GetItemText(IDC_DNS_SERVER);
    input.port = m_page.GetItemText(IDC_DNS_PORT);
    input.method = SelectedMethod();
    input.keyName = m_page.GetItemText(IDC_DNS_KEY_NAME);
    input.keyValue = m_page.GetItemText(IDC_DNS_KEY_VALUE);
    return input;
}

bool CDnsAccountFields::Validate(const std::vector<std::wstring>& others) const
{
    return dns_pages::Accept(m_page, dns_rules::CheckAccount(Read(), others));
}

void CDnsAccountFields::Apply(CDnsAccount& account) const
{
    const dns_rules::AccountInput input = Read();
    account.SetName(input.name);
    account.SetServer(input.server);
    // A port that does not parse is stored as the default port rather than failing here.
    account.SetPort(dns_rules::ParsePort(input.port).value_or(CDnsAccount::kDefaultPort));
    account.SetMethod(input.method);
    account.SetLogin(input.keyName);
    account.SetPassword(input.keyValue);
    if (m_page.Item(IDC_DNS_INCLUDE))
        account.SetIncluded(IsDlgButtonChecked(m_page.GetHwnd(), IDC_DNS_INCLUDE) == BST_CHECKED);
}

void CDnsAccountFields::EnableKey() const
{
    // The key fields are disabled, not cleared, so their text stays and Apply still stores it.
    const bool key = dns_rules::UsesKey(SelectedMethod());
    for (int id : {IDC_DNS_KEY_NAME, IDC_DNS_KEY_VALUE})
        EnableWindow(m_page.Item(id), key);
}
