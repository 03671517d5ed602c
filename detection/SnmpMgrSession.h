#pragma once
// A session through the system's SNMP manager (mgmtapi.dll and
// snmpapi.dll, loaded at run time). Used on Windows, where the manager is
// there and works; the standard port only.

#include <windows.h>

#include <snmp.h>

#include <memory>
#include <string>

#include "detection/SnmpSession.h"
#include "util/Module.h"

class CSnmpMgrSession : public CSnmpSession {
public:
    // The manager's libraries with every function this session calls; null
    // when one is missing.
    static std::unique_ptr<CSnmpMgrSession> Create(const Options& options);
    ~CSnmpMgrSession() override;

    bool Open(const std::wstring& host, const std::wstring& community) override;
    bool Get(const CSnmpOid& oid, snmp::VarBind& result) override;
    bool GetNext(const CSnmpOid& oid, snmp::VarBind& result) override;
    void Close() override;

    // A binding as the manager hands it back; false for a value of a kind
    // the program does not read, or an address that is not four bytes.
    static bool Convert(const SnmpVarBind& binding, snmp::VarBind& result);

private:
    using OpenFunction = LPVOID(WINAPI*)(LPSTR, LPSTR, INT, INT);
    using CloseFunction = BOOL(WINAPI*)(LPVOID);
    using RequestFunction = INT(WINAPI*)(LPVOID, BYTE, SnmpVarBindList*, AsnInteger32*, AsnInteger32*);
    using ListFreeFunction = VOID(WINAPI*)(SnmpVarBindList*);
    using AllocFunction = LPVOID(WINAPI*)(UINT);

    explicit CSnmpMgrSession(const Options& options) : m_options(options) {}
    bool Request(BYTE type, const CSnmpOid& oid, snmp::VarBind& result);

    Options m_options;
    CModule m_manager;
    CModule m_utility;
    OpenFunction m_open = nullptr;
    CloseFunction m_close = nullptr;
    RequestFunction m_request = nullptr;
    ListFreeFunction m_listFree = nullptr;
    AllocFunction m_alloc = nullptr;
    LPVOID m_session = nullptr;
};
