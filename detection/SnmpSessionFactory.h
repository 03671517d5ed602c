#pragma once
// The SNMP session this system offers: the system's SNMP manager where it
// is there and works (Windows, standard port, version 1), else the
// program's own UDP client (under Wine, whose manager only aborts).

#include <memory>

#include "detection/SnmpSession.h"

std::unique_ptr<CSnmpSession> CreateSnmpSession(const CSnmpSession::Options& options);
