/*
 * Updates one directory entry with the current address. DoUpdate checks the parent account's
 * settings and configures m_connection from the account and the environment. It then connects and
 * replaces the account's attribute, on the entry named by m_distinguishedName, with the new
 * address. Every path ends through End, which closes the connection, records the error and posts
 * the status. Cancel wakes the connection, and StartUpdate clears a stale cancel before the base
 * starts the update.
 */
#include "targets/Entry.h"

#include "config/FieldWalker.h"
#include "config/ItemServices.h"
#include "core/resource.h"
#include "ddns/DdnsEnvironment.h"
#include "targets/LdapAccount.h"
#include "targets/LdapEntry.h"
#include "targets/LdapServers.h"
#include "targets/TargetRules.h"
#include "util/FormatText.h"
#include "util/Resources.h"

using namespace target_rules;

namespace {

constexpr wchar_t kDistinguishedName[] = L"DN";
constexpr wchar_t kOfflineIp[] = L"OfflineIP";

}  // namespace

CEntry::CEntry(CItem* parent, std::wstring name) : CData(parent, std::move(name), kImage) {}

CEntry::~CEntry()
{
    StopWorker();  // the worker uses m_connection
}

const CLdapAccount* CEntry::GetLdapAccount() const
{
    return dynamic_cast<const CLdapAccount*>(GetParent());
}

// Walks up two parents, from entry to account to server list; the result is null if either parent
// is not of the expected type.
IDdnsEnvironment* CEntry::GetEnvironment() const
{
    const CLdapAccount* account = GetLdapAccount();
    const auto* list = account ? dynamic_cast<const CLdapServers*>(account->GetParent()) : nullptr;
    return list ? list->GetEnvironment() : nullptr;
}

std::wstring CEntry::GetErrorText() const
{
    const DWORD error = GetUpdateError();
    // Two errors get their own texts. Values from 1 to kLdapLastResultCode are shown as "text
    // (number)". Anything else goes to the base.
    if (error == kErrorNoTls)
        return LoadResourceString(IDS_LDAP_NO_TLS);
    if (error == kErrorCertificateUnchecked)
        return LoadResourceString(IDS_LDAP_CERTIFICATE_UNCHECKED);
    if (error != 0 && error <= kLdapLastResultCode)
        return FormatText(L"%s (%u)", CLDAP::ResultText(error).c_str(), static_cast<unsigned>(error));
    return CData::GetErrorText();
}

void CEntry::Cancel()
{
    CData::Cancel();
    if (IsCancelRequested())
        m_connection.Cancel();  // wakes the worker out of a call at once
}

bool CEntry::StartUpdate()
{
    // A cancel left over from the last update must not end this one; one
    // that came while it was queued must.
    if (!IsCancelRequested())
        m_connection.ResetCancel();
    return CData::StartUpdate();
}

void CEntry::LoadFromRegistry()
{
    CData::LoadFromRegistry();
    // The error saved with the item becomes the connection's last result, so both agree before any
    // update runs.
    m_connection.SetLastResult(GetUpdateError());
}

void CEntry::DebugLine(const std::wstring& text) const
{
    CItemServices* services = GetServices();
    // Nothing is formatted unless debug logging is on.
    if (services && services->IsDebug())
        services->WriteLog(CItemServices::LogLevel::Debug,
                           FormatText(L"'%s': %s", GetDisplayName().c_str(), text.c_str()));
}

void CEntry::End(ULONG error, int status)
{
    // Closing here releases the connection on every path, including the parameter checks that fail
    // before connecting.
    m_connection.Close();
    SetUpdateError(error);
    PostResult(status);
}

int CEntry::DoUpdate()
{
    const CLdapAccount* account = GetLdapAccount();
    // The port must be 1 to 65535. A missing account, port or server counts as a connection
    // failure; a missing attribute or entry name below counts as an update failure.
    if (!account || account->GetPort() == 0 || account->GetPort() > 0xFFFF || account->GetServer().empty()) {
        End(LDAP_PARAM_ERROR, item_rules::kConnectionFailed);
        return 0;
    }
    if (account->GetAttribute().empty() || m_distinguishedName.empty()) {
        End(LDAP_PARAM_ERROR, item_rules::kUpdateFailed);
        return 0;
    }
    m_connection.SetServer(account->GetServer(), account->GetPort());
    m_connection.SetCredentials(account->GetLogin(), account->GetPassword());
    m_connection.SetSecurity(account->GetSecurity());
    if (const IDdnsEnvironment* environment = GetEnvironment()) {
        // The environment gives seconds, so 30 becomes 30000 ms. Its cancel event is handed to the
        // connection as well. Without an environment, the connection keeps its earlier settings.
        m_connection.SetTimeout(environment->GetTimeoutSeconds() * 1000);
        m_connection.SetProgramCancelEvent(environment->GetCancelEvent());
    }
    SetUpdateError(0);

    if (!m_connection.Connect()) {
        // When a cancel was requested, the failure is reported as kErrorCancelled, whatever the
        // server answered.
        const ULONG error = IsCancelRequested() ? kErrorCancelled : m_connection.GetLastResult();
        End(error, LdapConnectFailureStatus(error));
        return 0;
    }
    DebugLine(FormatText(L"bound to %s:%u %s", account->GetServer().c_str(), static_cast<unsigned>(account->GetPort()),
                         m_connection.IsEncrypted() ? L"over TLS" : L"without TLS"));
    // A cancel that came during the connect stops the update before the entry is changed.
    if (IsCancelRequested()) {
        End(kErrorCancelled, item_rules::kCancelled);
        return 0;
    }

    CLdapEntry entry(m_distinguishedName);
    // A single modification: the account's attribute set to the new address.
    entry.AddModification(account->GetAttribute(), GetNewAddress());
    if (m_connection.Modify(entry)) {
        End(0, item_rules::kUpToDate);
        return 0;
    }
    const ULONG error = IsCancelRequested() ? kErrorCancelled : m_connection.GetLastResult();
    End(error, LdapModifyFailureStatus(error));
    return 0;
}

void CEntry::ListFields(IFieldWalker& fields)
{
    CData::ListFields(fields);
    fields.Text(kDistinguishedName, m_distinguishedName);
    // The offline address is read and written with the entry's fields, but it lives in
    // GetAddressSettings.
    fields.Text(kOfflineIp, GetAddressSettings().offlineAddress);
}
