/*
 * Keeps a DNS update account's server, port and signing method. It passes them through the field
 * walker ahead of the fields common to every account. Each child it creates is a zone.
 */
#include "dnsupdate/DnsAccount.h"

#include "config/FieldWalker.h"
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
    // An out-of-range method, such as 9 or -1, falls back to unsigned.
    m_method = method >= 0 && method <= CDnsUpdate::kLastMethod ? method : CDnsUpdate::kUnsigned;
}

void CDnsAccount::ListFields(IFieldWalker& fields)
{
    fields.Text(kServer, m_server);
    fields.Number(kPort, m_port, kDefaultPort);
    // The walker works on a local copy, so a value loaded from settings passes SetMethod's range
    // check before it is stored.
    int method = m_method;
    fields.Integer(kAuth, method, 0);
    SetMethod(method);
    CAccount::ListFields(fields);
}
