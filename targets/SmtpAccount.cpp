/*
 * Stores one SMTP account's settings, lists them to the field walker for loading and saving, and
 * applies them to a client and message before a send. Default status is kept by the parent
 * CSmtpServers list, so IsDefault and SetAsDefault depend on the parent being of that type.
 */
#include "targets/SmtpAccount.h"

#include "config/FieldWalker.h"
#include "config/Identity.h"
#include "config/ItemServices.h"
#include "config/Profile.h"
#include "core/resource.h"
#include "ddns/DdnsEnvironment.h"
#include "targets/Email.h"
#include "targets/SMTP.h"
#include "targets/SmtpServers.h"
#include "util/Resources.h"

CSmtpAccount::CSmtpAccount(CItem* parent, std::wstring name) : CAccount(parent, std::move(name)) {}

std::unique_ptr<CItem> CSmtpAccount::CreateChild(const std::wstring& name)
{
    // Every child is created as a CEmail, whatever its name.
    return std::make_unique<CEmail>(this, name);
}

void CSmtpAccount::ListFields(IFieldWalker& fields)
{
    fields.Text(L"Email", m_email);
    fields.Text(L"Server", m_server);
    // When no value is stored, the port falls back to kDefaultPort, 25.
    fields.Number(L"Port", m_port, kDefaultPort);
    fields.Text(L"SubjectTemplate", m_subjectTemplate);
    fields.Text(L"OnlineTemplate", m_onlineTemplate);
    fields.Text(L"OfflineTemplate", m_offlineTemplate);
    fields.Flag(L"AllowClearLogin", m_allowClearLogin, false);
    fields.Flag(L"IgnoreInvalidCert", m_ignoreInvalidCert, false);
    // The default of 0 means no own timeout; Configure then looks to the program's setting.
    fields.Number(L"Timeout", m_timeout, 0);
    CAccount::ListFields(fields);
}

bool CSmtpAccount::IsDefault() const
{
    // A parent that is not a server list means the account is never the default.
    const auto* list = dynamic_cast<const CSmtpServers*>(GetParent());
    return list && list->GetDefaultAccount() == this;
}

void CSmtpAccount::SetAsDefault()
{
    // With any other parent, the call does nothing.
    if (auto* list = dynamic_cast<CSmtpServers*>(GetParent()))
        list->SetDefaultAccount(this);
}

void CSmtpAccount::Configure(CSMTP& client, CSMTPMessage& message) const
{
    client.SetServer(m_server, m_port);
    client.SetCredentials(GetLogin(), GetPassword());
    client.SetSecurity(m_allowClearLogin, m_ignoreInvalidCert);
    // The account's own time-out, else the program's; with neither (the
    // program's is off) the client's default keeps a dead server from
    // holding the mail forever.
    const auto* list = dynamic_cast<const CSmtpServers*>(GetParent());
    const IDdnsEnvironment* environment = list ? list->GetEnvironment() : nullptr;
    // Example: m_timeout 0 and an environment value of 30 gives 30 seconds. With both at 0, no
    // call is made and the client keeps its own default.
    if (m_timeout != 0)
        client.SetTimeoutSeconds(m_timeout);
    else if (environment && environment->GetTimeoutSeconds() != 0)
        client.SetTimeoutSeconds(environment->GetTimeoutSeconds());
    // The proxy is set only when the account has services.
    if (const CItemServices* services = GetServices())
        client.SetProxy(services->GetProxySettings());
    std::wstring name;
    if (const CIdentity* identity = CProfile::FindCurrentIdentity(*this))
        name = identity->GetUserName();
    // An identity with an empty user name falls back to the program title, just as having no
    // identity does.
    if (name.empty())
        name = LoadResourceString(IDS_APP_TITLE);
    // The sender and the reply-to get the same name and address.
    message.SetFrom({name, m_email});
    message.SetReplyTo({name, m_email});
}
