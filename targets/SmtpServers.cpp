#include "targets/SmtpServers.h"

#include "config/Registry.h"
#include "config/Section.h"
#include "core/resource.h"
#include "targets/SmtpAccount.h"
#include "util/NoCase.h"

namespace {

constexpr wchar_t kDefault[] = L"Default";

}  // namespace

CSmtpServers::CSmtpServers(CItem* parent) : CServers(parent, IDS_SMTP_SERVERS) {}

std::unique_ptr<CItem> CSmtpServers::CreateChild(const std::wstring& name)
{
    return std::make_unique<CSmtpAccount>(this, name);
}

void CSmtpServers::LoadFromRegistry()
{
    {
        CRegSection section(GetKeyName());
        m_defaultName = CRegistry::ReadString(kDefault, L"");
    }
    CServers::LoadFromRegistry();
}

bool CSmtpServers::SaveToRegistry() const
{
    bool saved = CServers::SaveToRegistry();
    CRegSection section(GetKeyName());
    if (const CSmtpAccount* account = GetDefaultAccount())
        saved = CRegistry::WriteString(kDefault, account->GetLiteralName()) && saved;
    return saved;
}

CSmtpAccount* CSmtpServers::GetDefaultAccount() const
{
    CSmtpAccount* first = nullptr;
    for (const auto& child : GetChildren()) {
        auto* account = dynamic_cast<CSmtpAccount*>(child.get());
        if (!account)
            continue;
        if (EqualsNoCase(account->GetLiteralName(), m_defaultName))
            return account;
        if (!first)
            first = account;
    }
    return first;
}

void CSmtpServers::SetDefaultAccount(const CSmtpAccount* account)
{
    m_defaultName = account ? account->GetLiteralName() : std::wstring();
}
