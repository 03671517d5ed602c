/*
 * Keeps the SMTP account list and which account is the default, stored by name beside the list in
 * the registry or a configuration file. Loading reads that name before the base class loads the
 * children. Saving writes the base data first, then the name of whatever GetDefaultAccount
 * resolves, so a name matching no account is saved as the first account's. Adding runs the
 * assistant and falls back to the base add when there is none.
 */
#include "targets/SmtpServers.h"

#include "config/IniFile.h"
#include "config/ItemWindows.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "core/resource.h"
#include "targets/SmtpAccount.h"
#include "util/NoCase.h"

namespace {

constexpr wchar_t kDefault[] = L"Default";

}  // namespace

CSmtpServers::CSmtpServers(CItem* parent, IDdnsEnvironment* environment)
    : CServers(parent, IDS_SMTP_SERVERS), m_environment(environment)
{
}

std::unique_ptr<CItem> CSmtpServers::CreateChild(const std::wstring& name)
{
    return std::make_unique<CSmtpAccount>(this, name);
}

bool CSmtpServers::AddChild(CItemTree& tree)
{
    const int result = RunAssistant();
    // A negative result means no assistant is available, so the plain base add runs instead.
    if (result < 0)
        return CServers::AddChild(tree);
    if (result != CItemWindows::kAssistantFinished)
        return false;
    // Every child is offered to the tree, so accounts the assistant created get their rows.
    for (const auto& child : GetChildren())
        child->InsertMissingRows(tree, this);
    return true;
}

void CSmtpServers::LoadFromRegistry()
{
    {
        // The braces end this section before the base load runs.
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

void CSmtpServers::LoadFromFile(const CIniFile& file)
{
    {
        CFileSection section(GetFileSuffix());
        m_defaultName = file.GetString(kDefault);
    }
    CServers::LoadFromFile(file);
}

void CSmtpServers::SaveToFile(CIniFile& file) const
{
    CServers::SaveToFile(file);
    if (const CSmtpAccount* account = GetDefaultAccount()) {
        CFileSection section(GetFileSuffix());
        file.SetString(kDefault, account->GetLiteralName());
    }
}

CSmtpAccount* CSmtpServers::GetDefaultAccount() const
{
    CSmtpAccount* first = nullptr;
    // Children that are not accounts are skipped. The name match ignores letter case, and the
    // first account seen is kept as the fallback.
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
    // A null account clears the stored name.
    m_defaultName = account ? account->GetLiteralName() : std::wstring();
}
