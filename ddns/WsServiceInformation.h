#pragma once
// The TCP dialogue of one update mode of a service.

#include <string>
#include <vector>

#include "ddns/ScriptCommand.h"

struct CWsServiceInformation {
    int port = 0;
    std::wstring server;
    std::vector<CScriptCommand> steps;  // in file order
};
