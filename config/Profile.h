#pragma once
// The root of the item tree: all identities, one of them current. The
// engine owns one profile and hands it its services, which every item below
// reaches through its parents; the services must outlive the profile.
//
// The identities are stored under the key "Identities": its unnamed value
// names the current identity, and each identity has a sub-key of its name.
// A save writes the whole key anew through CKeySwap, so a program that dies
// while saving leaves the old or the new configuration, and the next
// LoadIdentities finishes or undoes the interrupted save.

#include <windows.h>

#include <string>

#include "config/Item.h"

class CIdentity;
class CIniFile;

class CProfile : public CItem {
public:
    static constexpr wchar_t kIdentitiesKey[] = L"Identities";
    static constexpr UINT kDefaultNameId = 168;   // "Default"

    explicit CProfile(CItemServices* services);
    ~CProfile() override;

    CItemServices* GetServices() const override { return m_services; }
    std::wstring GetKeyPath() const override { return kIdentitiesKey; }
    bool CanAddChild() const override { return true; }
    std::unique_ptr<CItem> RemoveChild(CItem* child) override;

    // Replaces all identities with those in the registry (after finishing
    // an interrupted save). A failure deletes them all and is raised.
    void LoadIdentities();
    // Writes all identities; false when the registry refused a write (the
    // configuration stored before stays then).
    bool SaveIdentities() const;

    // The current identity; else the first, made current; else a new one
    // named "Default" (string 168), made current.
    CIdentity* GetCurrentIdentity();
    // The current identity, or null; does not create one.
    CIdentity* GetCurrent() const { return m_current; }
    // The current identity of the profile an item belongs to; the item's own
    // identity when its profile has no current one; null outside a profile.
    static const CIdentity* FindCurrentIdentity(const CItem& item);
    void SetCurrent(CIdentity* identity) { m_current = identity; }
    CIdentity* FindIdentity(std::wstring_view name) const;
    size_t GetIdentityCount() const { return GetChildCount(); }
    CIdentity* GetIdentity(size_t index) const;

    // A copy of the identity named like it with "$" appended as often as
    // needed to differ from every other identity.
    CIdentity* DuplicateIdentity(const CIdentity& source);

    // Section "Identities" ("Default" and "0", "1", ... the names), then
    // each identity.
    void ExportIdentities(CIniFile& file) const;
    // Merges the file's identities into the profile and saves them all.
    // Answers 0, or a string id: IDS_IMPORT_BAD_NAME with badName set when
    // a name of the file cannot be a key or section name (nothing is
    // written then), IDS_SAVE_PROFILE_FAILED when saving failed.
    UINT ImportIdentities(const CIniFile& file, std::wstring& badName);
    // The first name of the file's identities and their children that is
    // not a valid item name; false when there is none.
    static bool FindInvalidName(const CIniFile& file, std::wstring& badName);

private:
    CItemServices* m_services;
    CIdentity* m_current = nullptr;
};
