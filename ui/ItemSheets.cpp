/*
 * Routes each window request to a list of sheet providers, asked in a fixed order. A provider that
 * does not handle the item returns no value or false, and the first one that answers decides the
 * result. When none answers, edits report false and assistants report -1. Countdowns need no
 * provider and always use CCountdownDlg.
 */
#include "ui/ItemSheets.h"

#include "ui/ConnectionSheets.h"
#include "ui/CountdownDlg.h"
#include "ui/DdnsSheets.h"
#include "ui/DnsSheets.h"
#include "ui/LdapFtpSheets.h"
#include "ui/MailSheets.h"

namespace {

HWND Owner()
{
    // Windows are owned by whatever window is active when the request comes, not by a stored one.
    return GetActiveWindow();
}

}  // namespace

CItemSheets::CItemSheets(CQuorvex& engine)
{
    // The push order is the asking order: an item two providers both know goes to the earlier one.
    m_providers.push_back(std::make_unique<CDdnsSheets>(engine));
    m_providers.push_back(std::make_unique<CMailSheets>());
    m_providers.push_back(std::make_unique<CLdapFtpSheets>());
    m_providers.push_back(std::make_unique<CDnsSheets>(engine));
    m_providers.push_back(std::make_unique<CConnectionSheets>(engine));
}

CItemSheets::~CItemSheets() = default;

bool CItemSheets::EditProperties(CItem& item, int firstPage)
{
    for (const auto& provider : m_providers) {
        if (const std::optional<bool> confirmed = provider->EditProperties(item, firstPage, Owner()))
            return *confirmed;
    }
    // An item no provider knows reads as not confirmed.
    return false;
}

void CItemSheets::ShowInformation(CItem& item)
{
    for (const auto& provider : m_providers) {
        if (provider->ShowInformation(item, Owner()))
            return;
    }
}

int CItemSheets::RunAssistant(CItem& list)
{
    for (const auto& provider : m_providers) {
        if (const std::optional<int> result = provider->RunAssistant(list, Owner()))
            return *result;
    }
    return -1;
}

bool CItemSheets::EditProperties(CConnectoid& connection, HWND parent)
{
    for (const auto& provider : m_providers) {
        // An explicit parent wins; without one, the active window owns the sheet.
        if (const std::optional<bool> confirmed = provider->EditConnection(connection, parent ? parent : Owner()))
            return *confirmed;
    }
    return false;
}

int CItemSheets::RunGatewayWizard(CGateway& gateway, HWND parent)
{
    for (const auto& provider : m_providers) {
        if (const std::optional<int> result = provider->RunGatewayWizard(gateway, parent ? parent : Owner()))
            return *result;
    }
    return -1;
}

bool CItemSheets::RunCountdown(Countdown kind, const std::wstring& name, int seconds, const std::function<bool()>& stop)
{
    CCountdownDlg countdown(kind, name, seconds, stop);
    const INT_PTR result = countdown.DoModal(Owner());
    // When DoModal gives -1, stop decides instead: the countdown counts as passed only while stop
    // is false.
    if (result == -1)
        return !stop();
    return result == IDOK;
}
