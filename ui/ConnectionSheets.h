#pragma once
// The sheets of the watched connections: the network adapter's property
// sheet and the assistants of its detection gateways.

#include "ui/SheetProvider.h"

class CQuorvex;

class CConnectionSheets : public CSheetProvider {
public:
    explicit CConnectionSheets(CQuorvex& engine) : m_engine(engine) {}

    std::optional<bool> EditConnection(CConnectoid& connection, HWND owner) override;
    std::optional<int> RunGatewayWizard(CGateway& gateway, HWND owner) override;

private:
    CQuorvex& m_engine;
};
