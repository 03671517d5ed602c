/*
 * Builds an identity's five server lists through the program's factory, then loads, saves and
 * copies the identity's own values followed by each list's. It does this for the registry, a
 * configuration file and a binary archive. Registry work runs inside a CRegSection on the
 * identity's key and file work inside a CFileSection named after it, so the unqualified reads and
 * writes of CRegistry and CIniFile land there. The lists must exist before any walk, because each
 * walk goes only over the children that are server lists.
 */
#include "config/Identity.h"

#include "config/IniFile.h"
#include "config/ItemServices.h"
#include "config/MemoryArchive.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "config/Servers.h"

namespace {

constexpr wchar_t kUserName[] = L"UserName";
constexpr wchar_t kEmail[] = L"Email";
constexpr wchar_t kCreationDate[] = L"CreationDate";
constexpr int kListCount = 5;

}  // namespace

CIdentity::CIdentity(CItem* parent, std::wstring name) : CItem(parent, std::move(name), kImage, kImage) {}

bool CIdentity::IsDefault() const
{
    const auto* profile = dynamic_cast<const CProfile*>(GetParent());
    // An identity whose parent is not a profile, or that is not its profile's current one, is not
    // the default.
    return profile && profile->GetCurrent() == this;
}

void CIdentity::CreateLists()
{
    CItemServices* services = GetServices();
    // Without services no list is made, and GetLists then answers empty.
    if (!services)
        return;
    // The identity's key stays the current registry section while each list is made and
    // initialised.
    CRegSection section(GetKeyPath(), true);
    for (int type = 1; type <= kListCount; ++type) {
        std::unique_ptr<CServers> list = services->CreateServers(type, this);
        // A type the factory does not make is skipped, so fewer than five lists can result.
        if (!list)
            continue;
        list->Initialize();
        AppendChild(std::move(list));
    }
}

std::vector<CServers*> CIdentity::GetLists() const
{
    std::vector<CServers*> lists;
    // Only children that are server lists count, taken in child order, which CreateLists appends
    // by type id.
    for (const auto& child : GetChildren())
        if (auto* list = dynamic_cast<CServers*>(child.get()))
            lists.push_back(list);
    return lists;
}

CServers* CIdentity::GetList(int type) const
{
    for (CServers* list : GetLists())
        if (list->GetServerType() == type)
            return list;
    return nullptr;
}

void CIdentity::Load()
{
    CRegSection section(GetKeyPath(), true);
    LoadFromRegistry();
}

void CIdentity::LoadFromRegistry()
{
    // Existing lists are deleted first, so a reload replaces the tree rather than merging into it.
    DeleteChildren();
    try {
        CreateLists();
        m_userName = CRegistry::ReadString(kUserName, kDefaultUserName);
        m_email = CRegistry::ReadString(kEmail, kDefaultEmail);
        m_creationDate = CRegistry::ReadTime(kCreationDate);
        for (CServers* list : GetLists())
            list->LoadFromRegistry();
    } catch (...) {
        // On any failure the partly built lists are removed before the exception goes on; values
        // already read stay changed.
        DeleteChildren();
        throw;
    }
}

bool CIdentity::Save(std::wstring_view baseKey) const
{
    // The old key is deleted first so that nothing left from before survives; if the delete fails,
    // nothing is written.
    if (!CRegistry::DeleteKey(baseKey, GetLiteralName()))
        return false;
    CRegSection section(std::wstring(baseKey) + L'\\' + GetLiteralName(), true);
    return SaveToRegistry();
}

bool CIdentity::SaveToRegistry() const
{
    // Every write is tried even after one fails, because &= does not short-circuit; the result is
    // false if any write failed.
    bool ok = CRegistry::WriteString(kUserName, m_userName);
    ok &= CRegistry::WriteString(kEmail, m_email);
    ok &= CRegistry::WriteTime(kCreationDate, m_creationDate);
    for (const CServers* list : GetLists())
        ok &= list->SaveToRegistry();
    return ok;
}

void CIdentity::LoadFromFile(const CIniFile& file)
{
    CFileSection section(GetLiteralName(), true);
    m_userName = file.GetString(kUserName, kDefaultUserName);
    m_email = file.GetString(kEmail, kDefaultEmail);
    // A creation date missing from the file leaves the current one, as the merge requires.
    file.GetTime(kCreationDate, m_creationDate);
    for (CServers* list : GetLists())
        list->LoadFromFile(file);
}

void CIdentity::SaveToFile(CIniFile& file) const
{
    CFileSection section(GetLiteralName(), true);
    // Adding the section before the lists save puts it ahead of their sections in the file's list.
    file.AddSection(section.GetPath());
    file.SetString(kUserName, m_userName);
    file.SetString(kEmail, m_email);
    file.SetTime(kCreationDate, m_creationDate);
    for (const CServers* list : GetLists())
        list->SaveToFile(file);
}

void CIdentity::WriteBinary(CMemoryArchive& archive) const
{
    // No creation date is written; ReadBinary stamps the time of the copy instead.
    archive.WriteString(GetLiteralName());
    archive.WriteString(m_userName);
    archive.WriteString(m_email);
    for (const CServers* list : GetLists())
        list->WriteBinary(archive);
}

void CIdentity::ReadBinary(CMemoryArchive& archive)
{
    SetName(archive.ReadString());
    m_userName = archive.ReadString();
    m_email = archive.ReadString();
    // Uses the services' clock when there are services, and the system's local time otherwise.
    if (const CItemServices* services = GetServices())
        m_creationDate = services->Now();
    else
        GetLocalTime(&m_creationDate);
    for (CServers* list : GetLists())
        list->ReadBinary(archive);
}

void CIdentity::MakeCurrent()
{
    for (CServers* list : GetLists())
        list->OnIdentityActivated();
    // An identity without a profile parent still tells its lists but changes no current identity.
    if (auto* profile = dynamic_cast<CProfile*>(GetParent()))
        profile->SetCurrent(this);
}
