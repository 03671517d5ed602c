#pragma once
// The SNMP session this system offers: the program's own UDP client.

#include <memory>

#include "detection/SnmpSession.h"

std::unique_ptr<CSnmpSession> CreateSnmpSession(const CSnmpSession::Options& options);
