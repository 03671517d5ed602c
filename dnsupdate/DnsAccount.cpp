#include "dnsupdate/DnsAccount.h"

#include "config/IniFile.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "dnsupdate/DnsUpdate.h"
#include "dnsupdate/Zone.h"

namespace {

constexpr wchar_t kServer[] = L"Server";
constexpr wchar_t kPort[] = L"Port";
constexpr wchar_t kAuth[] = L"Auth";

}  // namespace

CDnsAccount::CDnsAccount(CItem* parent, std::wstring name) : CAccount(parent, std::move(name)) {}

std::unique_ptr<CItem> CDnsAccount::CreateChild(const std::wstring& name)
{
    return std::make_unique<CZone>(this, name);
}

void CDnsAccount::SetMethod(int method)
{
    m_method = method == CDnsUpdate::kHmac || method == CDnsUpdate::kGss ? method : CDnsUpdate::kUnsigned;
}

void CDnsAccount::LoadFromRegistry()
{
    m_server = CRegistry::ReadString(kServer, L"");
    m_port = CRegistry::ReadNumber(kPort, kDefaultPort);
    SetMethod(static_cast<int>(CRegistry::ReadNumber(kAuth, 0)));
    CAccount::LoadFromRegistry();
}

bool CDnsAccount::SaveToRegistry() const
{
    bool ok = CRegistry::WriteString(kServer, m_server);
    ok &= CRegistry::WriteNumber(kPort, m_port);
    ok &= CRegistry::WriteNumber(kAuth, static_cast<DWORD>(m_method));
    return CAccount::SaveToRegistry() && ok;
}

void CDnsAccount::LoadFromFile(const CIniFile& file)
{
    m_server = file.GetString(kServer, L"");
    m_port = static_cast<DWORD>(file.GetInteger(kPort, static_cast<int>(kDefaultPort)));
    SetMethod(file.GetInteger(kAuth, 0));
    CAccount::LoadFromFile(file);
}

void CDnsAccount::SaveToFile(CIniFile& file) const
{
    file.SetString(kServer, m_server);
    file.SetInteger(kPort, static_cast<int>(m_port));
    file.SetInteger(kAuth, m_method);
    CAccount::SaveToFile(file);
}

void CDnsAccount::WriteBinary(CMemoryArchive& archive) const
{
    WriteAccountBinary(archive);
    archive.WriteString(m_server);
    archive.WriteInt32(static_cast<int32_t>(m_port));
    archive.WriteInt32(m_method);
    CItem::WriteBinary(archive);
}

void CDnsAccount::ReadBinary(CMemoryArchive& archive)
{
    ReadAccountBinary(archive);
    m_server = archive.ReadString();
    m_port = static_cast<DWORD>(archive.ReadInt32());
    SetMethod(archive.ReadInt32());
    CItem::ReadBinary(archive);
}
