#pragma once
// The AOL dialer's connection, "AOL L2TP".

#include "detection/ProprietaryConnectoid.h"

class CAOLConnectoid : public CProprietaryConnectoid {
public:
    static constexpr wchar_t kProgram[] = L"aol.exe";
    CAOLConnectoid() : CProprietaryConnectoid(kAol, L"AOL", L"AOL L2TP") {}
};
