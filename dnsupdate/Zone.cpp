/*
 * Runs one zone item's dynamic update on its CDnsUpdate client. StartUpdate prepares the client's
 * cancel flag and proxy before CData takes over. DoUpdate checks the address and the parent
 * account's port, connects, sends the update and closes the client on every path after the
 * connect, then posts one result. A failure becomes the item's last error: cancellation, the
 * client's own error, or 9000 plus the server's response code. GetErrorText turns that last error
 * back into text. Cancel reaches the client so that a blocked network call ends, and ListFields
 * binds the settings to stored values.
 */
#include "dnsupdate/Zone.h"

#include "config/FieldWalker.h"
#include "config/ItemServices.h"
#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsResponseText.h"
#include "dnsupdate/ZoneUpdateMessage.h"
#include "core/resource.h"
#include "util/Resources.h"

using namespace item_rules;

namespace {

constexpr wchar_t kTtl[] = L"TTL";
constexpr wchar_t kUpdateZone[] = L"UpdateZone";
constexpr wchar_t kZone[] = L"Zone";
constexpr wchar_t kHostNames[] = L"HostNames";
constexpr wchar_t kAlternateIp[] = L"AlternateIP";
constexpr wchar_t kOfflineIp[] = L"OfflineIP";

// Codes 1 to 499 fit above the base: 9001 to 9499. For example, 9016 reads back as response code
// 16.
constexpr DWORD kLastResponseCodeError = 9499;

}  // namespace

CZone::CZone(CItem* parent, std::wstring name, CDnsUpdate::Providers providers)
    : CData(parent, std::move(name), kImage), m_client(std::move(providers))
{
}

CZone::~CZone()
{
    StopWorker();  // the worker uses m_client
}

const CDnsAccount* CZone::GetDnsAccount() const
{
    // Null when the parent is not a DNS account; DoUpdate then fails with ERROR_INVALID_PARAMETER.
    return dynamic_cast<const CDnsAccount*>(GetParent());
}

std::wstring CZone::GetErrorText() const
{
    const DWORD error = GetUpdateError();
    // The bound is strict, so 9000 itself is not taken as a response code.
    if (error > kResponseCodeBase && error <= kLastResponseCodeError)
        return GetDnsResponseText(static_cast<int>(error - kResponseCodeBase));
    if (error == CDnsUpdate::kErrorKeyExchangeMismatch)
        return LoadResourceString(IDS_DNS_KEY_EXCHANGE_MISMATCH);
    return CData::GetErrorText();
}

void CZone::Cancel()
{
    // CData decides whether the cancel is accepted; only an accepted one interrupts the client.
    CData::Cancel();
    if (IsCancelRequested())
        m_client.Cancel();  // ends a pending connect, send or receive at once
}

bool CZone::StartUpdate()
{
    // A cancel left over from the last update must not end this one; one
    // that came while it was queued must.
    if (!IsCancelRequested())
        m_client.ResetCancel();
    // The worker connects through the proxy the options set now.
    if (const CItemServices* services = GetServices())
        m_client.SetProxy(services->GetProxySettings());
    return CData::StartUpdate();
}

DWORD CZone::FailureError() const
{
    // Cancellation is checked first, so a network call that failed because of the cancel is not
    // reported as that network error.
    if (IsCancelRequested())
        return ERROR_CANCELLED;
    if (m_client.GetError() != 0)
        return m_client.GetError();
    // For example, REFUSED (code 5) gives 9005.
    if (m_client.GetResponseCode() != 0)
        return kResponseCodeBase + static_cast<DWORD>(m_client.GetResponseCode());
    return ERROR_INVALID_DATA;  // not reached: every failure of the client leaves a reason
}

int CZone::DoUpdate()
{
    const CDnsAccount* account = GetDnsAccount();
    // A mistyped alternate or offline address is never sent.
    const std::optional<uint32_t> address = zone_update::ParseAddress(GetNewAddress());
    if (!address) {
        SetUpdateError(ERROR_INVALID_DATA);
        PostResult(kInvalidAddress);
        return 0;
    }
    // The port must fit the 16-bit cast below; 0 and anything above 65535 are rejected before any
    // network use.
    if (!account || account->GetPort() == 0 || account->GetPort() > 0xFFFF) {
        SetUpdateError(ERROR_INVALID_PARAMETER);
        PostResult(kConnectionFailed);
        return 0;
    }

    m_client.SetSecurity(account->GetMethod(), account->GetLogin(), account->GetPassword());
    if (!m_client.Connect(account->GetServer(), static_cast<uint16_t>(account->GetPort()))) {
        // A cancel that broke the connect shows as cancelled, not as the socket error it caused.
        SetUpdateError(IsCancelRequested() ? ERROR_CANCELLED : m_client.GetError());
        m_client.Close();
        PostResult(IsCancelRequested() ? kCancelled : kConnectionFailed);
        return 0;
    }
    // Catches a cancel that came after the connect succeeded, before anything is sent.
    if (IsCancelRequested()) {
        m_client.Close();
        SetUpdateError(ERROR_CANCELLED);
        PostResult(kCancelled);
        return 0;
    }

    const bool updated = m_client.UpdateZone(m_zone, m_hostNames, m_updateZone, *address, m_ttl);
    // Success posts kUpToDate, whatever records were replaced.
    int result = kUpToDate;
    if (updated) {
        SetUpdateError(0);
    } else {
        SetUpdateError(FailureError());
        result = IsCancelRequested() ? kCancelled : kUpdateFailed;
    }
    m_client.Close();
    PostResult(result);
    return 0;
}

void CZone::ListFields(IFieldWalker& fields)
{
    CData::ListFields(fields);
    fields.Number(kTtl, m_ttl, kDefaultTtl);
    fields.Flag(kUpdateZone, m_updateZone, false);
    fields.Text(kZone, m_zone);
    fields.Text(kHostNames, m_hostNames);
    // The alternate and offline addresses are stored with this item's values under their own
    // names.
    fields.Text(kAlternateIp, GetAddressSettings().alternateAddress);
    fields.Text(kOfflineIp, GetAddressSettings().offlineAddress);
}
