/*
 * Builds and sends the error report. On the caller's thread, Notify finds the default account,
 * builds the report text and prepares the shared client and message before handing over to
 * CNotifier. Send then does the network work, and OnComplete logs the result. The client and
 * message are used by the worker, so the destructor cancels and joins it before they are
 * destroyed.
 */
#include "targets/SmtpNotifier.h"

#include <algorithm>

#include "config/Data.h"
#include "config/Identity.h"
#include "config/ItemConnection.h"
#include "config/ItemRules.h"
#include "config/ItemServices.h"
#include "config/Profile.h"
#include "core/resource.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "util/FormatText.h"
#include "util/NoCase.h"
#include "util/Resources.h"

namespace {

const CSmtpAccount* DefaultAccount(const CItem& tree)
{
    const CIdentity* identity = CProfile::FindCurrentIdentity(tree);
    // Without a current identity or an SMTP server list there is no account, and Notify sends
    // nothing.
    if (!identity)
        return nullptr;
    const auto* list = dynamic_cast<const CSmtpServers*>(identity->GetList(CSmtpServers::kType));
    return list ? list->GetDefaultAccount() : nullptr;
}

bool IsFailure(int status)
{
    // Failure statuses are the inclusive range from kLowResource to kCancelled, so the order of
    // the item_rules values matters.
    return status >= item_rules::kLowResource && status <= item_rules::kCancelled;
}

}  // namespace

CSmtpNotifier::CSmtpNotifier(CItem& tree, CItemServices& services, std::vector<CSMTPAddress> recipients,
                             PostDone postDone)
    : CNotifier(std::move(postDone)), m_tree(tree), m_services(services), m_recipients(std::move(recipients))
{
    // With an empty text, SetMime leaves the root "multipart/mixed" with no children.
    m_message.SetMime();
}

CSmtpNotifier::~CSmtpNotifier()
{
    m_client.Cancel();
    Join();  // the worker uses the client and the message
}

std::wstring CSmtpNotifier::BuildReport() const
{
    const CIdentity* identity = CProfile::FindCurrentIdentity(m_tree);
    if (!identity)
        return {};
    // The failed items by connection, in the order of the status list.
    std::vector<std::pair<std::wstring, std::vector<const CData*>>> connections;
    for (const CData* item : identity->GetDataItems()) {
        if (!IsFailure(item->GetStatus()))
            continue;
        const std::wstring& name = item->GetConnectionInUse();
        auto found = std::find_if(connections.begin(), connections.end(),
                                  [&](const auto& entry) { return EqualsNoCase(entry.first, name); });
        if (found == connections.end())
            found = connections.insert(connections.end(), {name, {}});
        found->second.push_back(item);
    }
    // No failed item gives an empty report, which Notify takes as nothing to send.
    if (connections.empty())
        return {};
    std::wstring report = FormatText(LoadResourceString(IDS_REPORT_GENERATED).c_str(),
                                     FormatSystemTime(m_services.Now(), L"%#c").c_str());
    for (const auto& [name, items] : connections) {
        const CItemConnection* connection = m_services.FindConnection(name);
        // A connection that cannot be found is reported as offline.
        const bool online = connection && connection->IsOnline();
        report += L"\n\n";
        report += FormatText(LoadResourceString(IDS_REPORT_CONNECTION).c_str(), name.c_str(),
                             LoadResourceString(online ? IDS_STATUS_ONLINE : IDS_STATUS_OFFLINE).c_str());
        report += L"\n" + std::wstring(56, L'-') + L"\n\n";
        for (const CData* item : items) {
            report += FormatText(LoadResourceString(IDS_REPORT_ITEM).c_str(), item->GetDisplayName().c_str(),
                                 item->GetNewAddressText().c_str(), item->GetStatusText().c_str());
            report += L"\n\n";
        }
    }
    return report;
}

bool CSmtpNotifier::Notify()
{
    // A worker still running refuses a new report rather than sharing the client.
    if (IsRunning())
        return false;
    const CSmtpAccount* account = DefaultAccount(m_tree);
    if (!account)
        return false;
    const std::wstring report = BuildReport();
    if (report.empty())
        return false;
    account->Configure(m_client, m_message);
    // The recipients are replaced on every call, so repeated reports do not pile up addresses.
    m_message.RemoveAllRecipients();
    for (const CSMTPAddress& recipient : m_recipients)
        m_message.AddTo(recipient);
    m_message.SetSubject(LoadResourceString(IDS_REPORT_SUBJECT));
    // The report becomes the root's own text while the root has no children. GetHeader then writes
    // "text/plain" with the root's charset and quoted-printable, not the empty multipart type.
    m_message.GetRoot().SetText(report);
    // The cancel flag from an earlier Cancel is cleared, or the new send would stop at once.
    m_client.ResetCancel();
    m_sent = false;
    return CNotifier::Notify();
}

void CSmtpNotifier::Send()
{
    // SendMail runs only after OpenSession succeeds; otherwise m_sent stays false.
    m_sent = m_client.OpenSession() && m_client.SendMail(m_message);
    // The session is closed whenever the connection is still up, including after a failed send.
    if (m_client.IsConnected())
        m_client.CloseSession();
}

void CSmtpNotifier::OnComplete()
{
    CNotifier::OnComplete();
    std::wstring addresses;
    for (const CSMTPAddress& recipient : m_recipients)
        addresses += (addresses.empty() ? L"" : L", ") + recipient.address;
    m_services.WriteLog(CItemServices::LogLevel::Information,
                        FormatText(LoadResourceString(IDS_LOG_REPORT_SENT).c_str(), addresses.c_str()));
    // The server's last answer is logged only with the debug switch on.
    if (m_services.IsDebug())
        m_services.WriteLog(CItemServices::LogLevel::Debug, m_client.GetLastErrorText());
}
