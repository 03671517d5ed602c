#pragma once
// The sheets of the watched connections: the network adapter's property sheet.

#include "ui/SheetProvider.h"

class CQuorvex;

class CConnectionSheets : public CSheetProvider {
public:
    explicit CConnectionSheets(CQuorvex& engine) : m_engine(engine) {}

    std::optional<bool> EditConnection(CConnectoid& connection, HWND owner) override;

private:
    CQuorvex& m_engine;
};
