/*
 * Moves an account's login, password and include flag between the registry, an INI file and a
 * binary archive. Each route builds the matching field walker: loading walks ListFields, saving
 * walks SaveFields. Both then hand over to CItem, which deals with the rest of the item.
 */
#include "config/Account.h"

#include "config/ArchiveFields.h"
#include "config/FileFields.h"
#include "config/IniFile.h"
#include "config/ItemServices.h"
#include "config/MemoryArchive.h"
#include "config/RegistryFields.h"

namespace {

constexpr wchar_t kLogin[] = L"Login";
constexpr wchar_t kPassword[] = L"Password";
constexpr wchar_t kInclude[] = L"Include";

}  // namespace

CAccount::CAccount(CItem* parent, std::wstring name) : CItem(parent, std::move(name), kImage, kImage) {}

void CAccount::ListFields(IFieldWalker& fields)
{
    fields.Text(kLogin, m_login);
    fields.Password(kPassword, m_password);
    // The flag defaults to true, so an account stored without an Include value is included.
    fields.Flag(kInclude, m_include, true);
}

void CAccount::LoadFromRegistry()
{
    CRegistryFields fields(FieldDirection::Load);
    ListFields(fields);
    CItem::LoadFromRegistry();
}

bool CAccount::SaveToRegistry() const
{
    CRegistryFields fields(FieldDirection::Save);
    SaveFields(fields);
    // The result is true only when both CItem's save and this walker report success.
    return CItem::SaveToRegistry() && fields.Saved();
}

void CAccount::LoadFromFile(const CIniFile& file)
{
    CFileFields fields(file);
    ListFields(fields);
    CItem::LoadFromFile(file);
}

void CAccount::SaveToFile(CIniFile& file) const
{
    const CItemServices* services = GetServices();
    // Without services the recover switch is off.
    CFileFields fields(file, services && services->IsRecover());
    SaveFields(fields);
    CItem::SaveToFile(file);
}

void CAccount::WriteBinary(CMemoryArchive& archive) const
{
    // The name goes ahead of the fields, and ReadBinary reads it back from the same place; both
    // sides must keep this order.
    archive.WriteString(GetLiteralName());
    CArchiveFields fields(archive, FieldDirection::Save);
    SaveFields(fields);
    CItem::WriteBinary(archive);
}

void CAccount::ReadBinary(CMemoryArchive& archive)
{
    SetName(archive.ReadString());
    CArchiveFields fields(archive, FieldDirection::Load);
    ListFields(fields);
    CItem::ReadBinary(archive);
}
