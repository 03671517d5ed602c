#pragma once
// A complete alternative configuration: five server lists (type ids 1 to 5,
// created in that order) with their accounts and data items. Only the
// current identity's items are updated and shown.
//
// Stored under "Identities\<name>" ("UserName", "Email", "CreationDate" and
// one sub-key per list) and in the file section "<name>" followed by the
// lists' sections "<name>\DNS", "<name>\DDNS", ...

#include <windows.h>

#include <vector>

#include "config/Item.h"

class CServers;

class CIdentity : public CItem {
public:
    static constexpr int kImage = 0;
    static constexpr wchar_t kDefaultUserName[] = L"noname";
    static constexpr wchar_t kDefaultEmail[] = L"noname@example.com";

    CIdentity(CItem* parent, std::wstring name);

    // The current identity of its profile.
    bool IsDefault() const override;

    // Creates the five lists (the program's factory, see CItemServices) and
    // initialises each.
    void CreateLists();
    std::vector<CServers*> GetLists() const;
    // The list of a type id (1..5); null when there is none.
    CServers* GetList(int type) const;

    // Loads from "Identities\<name>": new lists, the values, each list.
    // A failure deletes the lists and is raised again.
    void Load();
    // Writes the identity below the given key ("Identities", or the
    // temporary key of a whole save) under its name, replacing what is there.
    bool Save(std::wstring_view baseKey) const;

    // Merges the file's content into the identity (children of the same
    // name are overwritten, new ones added, others kept).
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;
    // Name, user name, e-mail, then the five lists. Reading sets the
    // creation date to now; the lists must have been created.
    void ReadBinary(CMemoryArchive& archive) override;
    void WriteBinary(CMemoryArchive& archive) const override;

    // Tells each list, then makes this identity the profile's current one.
    void MakeCurrent();

    const std::wstring& GetUserName() const { return m_userName; }
    void SetUserName(std::wstring userName) { m_userName = std::move(userName); }
    const std::wstring& GetEmail() const { return m_email; }
    void SetEmail(std::wstring email) { m_email = std::move(email); }
    const SYSTEMTIME& GetCreationDate() const { return m_creationDate; }
    void SetCreationDate(const SYSTEMTIME& date) { m_creationDate = date; }

private:
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;

    std::wstring m_userName = kDefaultUserName;
    std::wstring m_email = kDefaultEmail;
    SYSTEMTIME m_creationDate{};
};
