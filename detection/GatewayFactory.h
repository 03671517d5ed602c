#pragma once
// Builds an empty gateway of a persisted type for an adapter connection;
// null for a type this program does not know (yet).

#include <memory>

class CAdapterConnectoid;
class CGateway;

std::unique_ptr<CGateway> CreateGateway(int type, CAdapterConnectoid* owner);
