/*
 * MSN dialer connectoid, named "MSN", matching the msn.exe program.
 */
#pragma once
// The MSN dialer's connection, "MSN".

#include "detection/ProprietaryConnectoid.h"

class CMSNConnectoid : public CProprietaryConnectoid {
public:
    static constexpr wchar_t kProgram[] = L"msn.exe";
    CMSNConnectoid() : CProprietaryConnectoid(kMsn, L"MSN", L"MSN") {}
};
