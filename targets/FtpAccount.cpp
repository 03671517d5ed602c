/*
 * Creates a CFtpFile for each child and names the account's own registry and file values for the
 * field walker, before the values every account shares.
 */
#include "targets/FtpAccount.h"

#include "config/FieldWalker.h"
#include "targets/FtpFile.h"

namespace {

constexpr wchar_t kUsePasv[] = L"UsePASV";
constexpr wchar_t kPort[] = L"Port";
constexpr wchar_t kServer[] = L"Server";
constexpr wchar_t kAllowClearText[] = L"AllowClearText";

}  // namespace

CFtpAccount::CFtpAccount(CItem* parent, std::wstring name) : CAccount(parent, std::move(name)) {}

std::unique_ptr<CItem> CFtpAccount::CreateChild(const std::wstring& name)
{
    return std::make_unique<CFtpFile>(this, name);
}

std::wstring CFtpAccount::GetServerDisplay() const
{
    std::wstring display = L"ftp://" + m_server;
    if (m_port != kDefaultPort)
        display += L":" + std::to_wstring(m_port);
    return display;
}

void CFtpAccount::ListFields(IFieldWalker& fields)
{
    fields.Flag(kUsePasv, m_passive, true);
    fields.Number(kPort, m_port, kDefaultPort);
    fields.Text(kServer, m_server);
    fields.Flag(kAllowClearText, m_allowClearText, false);
    CAccount::ListFields(fields);
}
