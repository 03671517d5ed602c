#include "config/Account.h"

#include <stdexcept>

#include "config/IniFile.h"
#include "config/ItemServices.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"

namespace {

constexpr wchar_t kLogin[] = L"Login";
constexpr wchar_t kPassword[] = L"Password";
constexpr wchar_t kInclude[] = L"Include";
constexpr wchar_t kPasswordRecovery[] = L"Password recovery";

}  // namespace

CAccount::CAccount(CItem* parent, std::wstring name) : CItem(parent, std::move(name), kImage, kImage) {}

void CAccount::LoadFromRegistry()
{
    m_login = CRegistry::ReadString(kLogin, L"");
    m_include = CRegistry::ReadNumber(kInclude, 1) != 0;
    m_password = CRegistry::ReadPassword();
    CItem::LoadFromRegistry();
}

bool CAccount::SaveToRegistry() const
{
    bool ok = CRegistry::WriteString(kLogin, m_login);
    ok &= CRegistry::WriteNumber(kInclude, m_include ? 1 : 0);
    ok &= CRegistry::WritePassword(m_password);
    return CItem::SaveToRegistry() && ok;
}

void CAccount::LoadFromFile(const CIniFile& file)
{
    m_login = file.GetString(kLogin, L"");
    m_password = file.GetPassword(kPassword);
    m_include = file.GetInteger(kInclude, 1) != 0;
    CItem::LoadFromFile(file);
}

void CAccount::SaveToFile(CIniFile& file) const
{
    file.SetString(kLogin, m_login);
    file.SetPassword(kPassword, m_password);
    file.SetInteger(kInclude, m_include ? 1 : 0);
    const CItemServices* services = GetServices();
    if (services && services->IsRecover())
        file.SetString(kPasswordRecovery, m_password);
    CItem::SaveToFile(file);
}

void CAccount::WriteBinary(CMemoryArchive& archive) const
{
    WriteAccountBinary(archive);
    CItem::WriteBinary(archive);
}

void CAccount::ReadBinary(CMemoryArchive& archive)
{
    ReadAccountBinary(archive);
    CItem::ReadBinary(archive);
}

void CAccount::WriteAccountBinary(CMemoryArchive& archive) const
{
    archive.WriteString(GetLiteralName());
    archive.WriteString(m_login);
    archive.WriteInt32(m_include ? 1 : 0);
    const std::vector<BYTE> encrypted = m_password.empty() ? std::vector<BYTE>() : CRegistry::EncryptPassword(m_password);
    archive.WriteInt32(static_cast<int32_t>(encrypted.size()));
    archive.WriteBytes(encrypted);
}

void CAccount::ReadAccountBinary(CMemoryArchive& archive)
{
    SetName(archive.ReadString());
    m_login = archive.ReadString();
    m_include = archive.ReadInt32() != 0;
    const int32_t length = archive.ReadInt32();
    if (length < 0)
        throw std::out_of_range("bad password length in archive");
    m_password = length == 0 ? std::wstring() : CRegistry::DecryptPassword(archive.ReadBytes(static_cast<size_t>(length)));
}
