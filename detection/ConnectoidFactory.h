#pragma once
// Builds an empty connection of a persisted type (1 dial-up, 2 adapter,
// 3 demand-dial, 257 AOL, 513 MSN); null for a type not known here.

#include <memory>

class CConnectoid;

std::unique_ptr<CConnectoid> CreateConnectoid(int type);
