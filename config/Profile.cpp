/*
 * Keeps the profile's identities in step with the registry, the configuration file and each other.
 * LoadIdentities and SaveIdentities go through CKeySwap on the "Identities" key, loading into and
 * saving from the child list. m_current points at one child and is cleared whenever the children
 * are deleted or that child is removed. ImportIdentities checks every name in the file before
 * changing anything, then merges and saves.
 */
#include "config/Profile.h"

#include "config/Identity.h"
#include "config/IniFile.h"
#include "config/ItemRules.h"
#include "config/KeySwap.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "core/resource.h"
#include "util/NoCase.h"
#include "util/Resources.h"

namespace {

constexpr wchar_t kDefault[] = L"Default";

// The names a section lists as its children: "0", "1", ... up to the first
// missing or empty one.
std::vector<std::wstring> ListedNames(const CIniFile& file, std::wstring_view section)
{
    std::vector<std::wstring> names;
    for (int index = 0;; ++index) {
        std::wstring name = file.GetString(section, std::to_wstring(index), L"");
        // A gap ends the list: with "0" and "2" but no "1", only the name under "0" is returned.
        if (name.empty())
            return names;
        names.push_back(std::move(name));
    }
}

bool IsBelow(std::wstring_view section, std::wstring_view parent)
{
    // The character after the prefix must be a backslash, so "Work\Mail" is below "Work" but
    // "Works\Mail" is not; the prefix is compared without letter case.
    return section.size() > parent.size() && section[parent.size()] == L'\\' &&
           EqualsNoCase(section.substr(0, parent.size()), parent);
}

}  // namespace

CProfile::CProfile(CItemServices* services) : CItem(nullptr, L"Quorvex", 0, 0), m_services(services) {}

CProfile::~CProfile()
{
    // Cleared first so the pointer never refers to a deleted child.
    m_current = nullptr;
    DeleteChildren();
}

std::unique_ptr<CItem> CProfile::RemoveChild(CItem* child)
{
    if (child == m_current)
        m_current = nullptr;
    return CItem::RemoveChild(child);
}

CIdentity* CProfile::GetIdentity(size_t index) const
{
    return static_cast<CIdentity*>(GetChild(index));
}

CIdentity* CProfile::FindIdentity(std::wstring_view name) const
{
    return static_cast<CIdentity*>(FindChild(name));
}

void CProfile::LoadIdentities()
{
    // Must run before the reads below. An interrupted commit may have left the key itself deleted,
    // with its content only in the temporary key.
    CKeySwap(kIdentitiesKey).Recover();
    m_current = nullptr;
    DeleteChildren();
    const std::wstring currentName = CRegistry::ReadString(kIdentitiesKey, L"", L"");
    try {
        for (const std::wstring& name : CRegistry::EnumSubKeys(kIdentitiesKey)) {
            auto identity = std::make_unique<CIdentity>(this, name);
            CIdentity* added = static_cast<CIdentity*>(AppendChild(std::move(identity)));
            added->Load();
            if (EqualsNoCase(name, currentName))
                added->MakeCurrent();
        }
    } catch (...) {
        // A failed load leaves no partly loaded identities behind before the exception goes on.
        m_current = nullptr;
        DeleteChildren();
        throw;
    }
}

bool CProfile::SaveIdentities() const
{
    CKeySwap swap(kIdentitiesKey);
    if (!swap.Begin())
        return false;
    const std::wstring& base = swap.GetTemporaryName();
    bool ok = CRegistry::WriteString(base, L"", m_current ? m_current->GetLiteralName() : std::wstring());
    // && stops writing at the first failure; Abandon then drops the temporary key, and the stored
    // configuration stays as it was.
    for (size_t i = 0; i < GetIdentityCount(); ++i)
        ok = ok && GetIdentity(i)->Save(base);
    if (!ok) {
        swap.Abandon();
        return false;
    }
    return swap.Commit();
}

const CIdentity* CProfile::FindCurrentIdentity(const CItem& item)
{
    const CIdentity* own = nullptr;
    // own keeps the nearest identity at or above item. The first CProfile met returns its current
    // identity or, when it has none, that nearest identity.
    for (const CItem* node = &item; node; node = node->GetParent()) {
        if (!own)
            own = dynamic_cast<const CIdentity*>(node);
        if (const auto* profile = dynamic_cast<const CProfile*>(node))
            return profile->GetCurrent() ? profile->GetCurrent() : own;
    }
    return own;
}

CIdentity* CProfile::GetCurrentIdentity()
{
    if (m_current)
        return m_current;
    if (GetIdentityCount() > 0) {
        GetIdentity(0)->MakeCurrent();
        return m_current;
    }
    std::wstring name = LoadResourceString(kDefaultNameId);
    if (name.empty())
        name = kDefault;
    auto identity = std::make_unique<CIdentity>(this, std::move(name));
    CIdentity* added = static_cast<CIdentity*>(AppendChild(std::move(identity)));
    added->CreateLists();
    added->MakeCurrent();
    return added;
}

CIdentity* CProfile::DuplicateIdentity(const CIdentity& source)
{
    CMemoryArchive archive;
    source.WriteBinary(archive);

    // The copy is created under the source's name and given its lists before the bytes the source
    // wrote are read into it.
    auto copy = std::make_unique<CIdentity>(this, source.GetLiteralName());
    copy->CreateLists();
    CMemoryArchive reader(archive.GetBytes());
    copy->ReadBinary(reader);

    std::wstring name = source.GetLiteralName();
    // do-while appends at least one "$": with "Work" and "Work$" present, a copy of "Work" is
    // named "Work$$".
    do
        name += L'$';
    while (FindChild(name));
    copy->SetName(std::move(name));
    return static_cast<CIdentity*>(AppendChild(std::move(copy)));
}

void CProfile::ExportIdentities(CIniFile& file) const
{
    file.AddSection(kIdentitiesKey);
    file.SetString(kIdentitiesKey, kDefault, m_current ? m_current->GetLiteralName() : std::wstring());
    for (size_t i = 0; i < GetIdentityCount(); ++i)
        file.SetString(kIdentitiesKey, std::to_wstring(i), GetIdentity(i)->GetLiteralName());
    for (size_t i = 0; i < GetIdentityCount(); ++i)
        GetIdentity(i)->SaveToFile(file);
}

bool CProfile::FindInvalidName(const CIniFile& file, std::wstring& badName)
{
    for (const std::wstring& identity : ListedNames(file, kIdentitiesKey)) {
        if (!item_rules::IsValidName(identity)) {
            badName = identity;
            return true;
        }
        // Every section below the identity lists its children's names.
        for (const auto& section : file.GetSections()) {
            if (!IsBelow(section->GetName(), identity))
                continue;
            for (const std::wstring& name : ListedNames(file, section->GetName())) {
                if (!item_rules::IsValidName(name)) {
                    badName = name;
                    return true;
                }
            }
        }
    }
    return false;
}

UINT CProfile::ImportIdentities(const CIniFile& file, std::wstring& badName)
{
    // Every name is checked before any identity is touched, so a bad file changes nothing.
    if (FindInvalidName(file, badName))
        return IDS_IMPORT_BAD_NAME;
    const std::wstring defaultName = file.GetString(kIdentitiesKey, kDefault, L"");
    for (const std::wstring& name : ListedNames(file, kIdentitiesKey)) {
        // An identity of the same name is reused and reloaded from the file; identities the file
        // does not list are kept.
        CIdentity* identity = FindIdentity(name);
        if (!identity) {
            identity = static_cast<CIdentity*>(AppendChild(std::make_unique<CIdentity>(this, name)));
            identity->CreateLists();
        }
        identity->LoadFromFile(file);
    }
    // The current identity changes only when "Default" names an identity present after the merge.
    if (CIdentity* current = defaultName.empty() ? nullptr : FindIdentity(defaultName))
        current->MakeCurrent();
    return SaveIdentities() ? 0 : IDS_SAVE_PROFILE_FAILED;
}
