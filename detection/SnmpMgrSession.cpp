/*
 * Wraps the system's SNMP manager libraries, loaded at run time, behind the session interface.
 * Create loads both libraries and resolves every function before anything else runs. Open then
 * starts a manager session that Request uses for GET and GET-NEXT. Each request builds a
 * one-binding list with the utility library's allocator, and its free function releases that list
 * at the end. Convert copies the binding the manager returns into the program's own value types,
 * so nothing the manager allocated outlives the request.
 */
#include "detection/SnmpMgrSession.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "util/Ansi.h"

// Any port other than 161 or any version other than V1 yields null, so the factory falls back to
// the UDP client.
std::unique_ptr<CSnmpMgrSession> CSnmpMgrSession::Create(const Options& options)
{
    // The manager talks to the standard port only.
    if (options.port != 161 || options.version != snmp::Version::V1)
        return nullptr;
    std::unique_ptr<CSnmpMgrSession> session(new CSnmpMgrSession(options));
    // If a library or one of the five functions is missing, the partly built session is destroyed
    // and null is returned.
    if (!session->m_manager.Load(L"mgmtapi.dll") || !session->m_utility.Load(L"snmpapi.dll"))
        return nullptr;
    session->m_open = session->m_manager.GetProc<OpenFunction>("SnmpMgrOpen");
    session->m_close = session->m_manager.GetProc<CloseFunction>("SnmpMgrClose");
    session->m_request = session->m_manager.GetProc<RequestFunction>("SnmpMgrRequest");
    session->m_listFree = session->m_utility.GetProc<ListFreeFunction>("SnmpUtilVarBindListFree");
    session->m_alloc = session->m_utility.GetProc<AllocFunction>("SnmpUtilMemAlloc");
    if (!session->m_open || !session->m_close || !session->m_request || !session->m_listFree || !session->m_alloc)
        return nullptr;
    return session;
}

CSnmpMgrSession::~CSnmpMgrSession()
{
    Close();
}

bool CSnmpMgrSession::Open(const std::wstring& host, const std::wstring& community)
{
    // Closing first means a second Open releases the earlier manager session before it starts a
    // new one.
    Close();
    if (host.empty())
        return false;
    std::string agent = ToAnsi(host);
    std::string name = community.empty() ? std::string("public") : ToAnsi(community);
    // The millisecond count is clamped to INT's largest value before narrowing, so the default
    // 5000 passes as 5000 and no large value wraps negative.
    const auto timeout = static_cast<INT>(std::min<long long>(m_options.timeout.count(), std::numeric_limits<INT>::max()));
    m_session = m_open(agent.data(), name.data(), timeout, m_options.retries);
    return m_session != nullptr;
}

void CSnmpMgrSession::Close()
{
    if (m_session)
        m_close(m_session);
    m_session = nullptr;
}

bool CSnmpMgrSession::Get(const CSnmpOid& oid, snmp::VarBind& result)
{
    return Request(SNMP_PDU_GET, oid, result) && result.oid == oid;
}

bool CSnmpMgrSession::GetNext(const CSnmpOid& oid, snmp::VarBind& result)
{
    return Request(SNMP_PDU_GETNEXT, oid, result);
}

namespace {

// A binding list the manager's utility library allocated; freed with it.
class CVbl {
public:
    // The free function comes from the same utility library whose allocator filled the list, so
    // the list and its contents are released by that library.
    explicit CVbl(void(WINAPI* free)(SnmpVarBindList*)) : m_free(free) {}
    CVbl(const CVbl&) = delete;
    CVbl& operator=(const CVbl&) = delete;
    // Frees whatever the list holds when the scope ends, so every early return in Request still
    // releases it.
    ~CVbl() { m_free(&list); }

    SnmpVarBindList list{nullptr, 0};

private:
    void(WINAPI* m_free)(SnmpVarBindList*);
};

}  // namespace

bool CSnmpMgrSession::Request(BYTE type, const CSnmpOid& oid, snmp::VarBind& result)
{
    if (!m_session)
        return false;
    // Declared before anything is allocated so that each later failure path frees what has already
    // been attached.
    CVbl bindings(m_listFree);
    const auto& numbers = oid.Numbers();
    auto* binding = static_cast<SnmpVarBind*>(m_alloc(sizeof(SnmpVarBind)));
    if (!binding)
        return false;
    std::memset(binding, 0, sizeof *binding);
    // The binding is attached before its name is allocated, so a failed name allocation still
    // frees the binding.
    bindings.list.list = binding;
    bindings.list.len = 1;
    binding->value.asnType = ASN_NULL;
    // Allocated with the utility library's allocator, because the list's free function releases
    // the name too.
    binding->name.ids = static_cast<UINT*>(m_alloc(static_cast<UINT>(numbers.size() * sizeof(UINT))));
    if (!binding->name.ids)
        return false;
    for (size_t i = 0; i < numbers.size(); ++i)
        binding->name.ids[i] = numbers[i];
    binding->name.idLength = static_cast<UINT>(numbers.size());

    AsnInteger32 errorStatus = 0;
    AsnInteger32 errorIndex = 0;
    // Fails on a call failure, a nonzero error status, or a reply with no binding; the error index
    // is not used.
    if (!m_request(m_session, type, &bindings.list, &errorStatus, &errorIndex) || errorStatus != 0 ||
        bindings.list.len == 0 || !bindings.list.list)
        return false;
    snmp::VarBind converted;
    // An exception such as NoSuchObject or EndOfMibView counts as failure even though Convert
    // accepts it.
    if (!Convert(bindings.list.list[0], converted) || converted.value.IsException())
        return false;
    result = std::move(converted);
    return true;
}

bool CSnmpMgrSession::Convert(const SnmpVarBind& binding, snmp::VarBind& result)
{
    // Refuses a name longer than kMaxLength, and a nonempty name whose number array is null.
    if (binding.name.idLength > CSnmpOid::kMaxLength || (binding.name.idLength && !binding.name.ids))
        return false;
    result.oid = CSnmpOid(std::vector<std::uint32_t>(binding.name.ids, binding.name.ids + binding.name.idLength));
    snmp::Value& value = result.value;
    // Resets every field, so nothing from an earlier value in result survives.
    value = snmp::Value{};
    const AsnAny& any = binding.value;
    // The cast keeps the manager's tag number, and a tag with no case below falls through to
    // false.
    value.kind = static_cast<snmp::ValueKind>(any.asnType);
    auto bytes = [&](const AsnOctetString& text) {
        // A zero length with a null stream is accepted and gives empty bytes.
        if (text.length && !text.stream)
            return false;
        value.bytes.assign(text.stream, text.stream + text.length);
        return true;
    };
    switch (value.kind) {
    case snmp::ValueKind::Integer:
        value.integer = any.asnValue.number;
        return true;
    case snmp::ValueKind::OctetString:
    case snmp::ValueKind::Opaque:
        return bytes(any.asnValue.string);
    case snmp::ValueKind::IpAddress:
        return bytes(any.asnValue.address) && value.bytes.size() == 4;
    case snmp::ValueKind::ObjectId: {
        const AsnObjectIdentifier& object = any.asnValue.object;
        if (object.idLength > CSnmpOid::kMaxLength || (object.idLength && !object.ids))
            return false;
        value.oid = CSnmpOid(std::vector<std::uint32_t>(object.ids, object.ids + object.idLength));
        return true;
    }
    case snmp::ValueKind::Counter32:
    case snmp::ValueKind::Gauge32:
    case snmp::ValueKind::TimeTicks:
        value.number = any.asnValue.unsigned32;
        return true;
    case snmp::ValueKind::Counter64:
        value.number = any.asnValue.counter64.QuadPart;
        return true;
    case snmp::ValueKind::Null:
    case snmp::ValueKind::NoSuchObject:
    case snmp::ValueKind::NoSuchInstance:
    case snmp::ValueKind::EndOfMibView:
        return true;
    }
    // Reached only for a tag outside the listed kinds.
    return false;
}
