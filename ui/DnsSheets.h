#pragma once
// The sheets of the DNS servers and zones (account and zone sheets, zone status, DNS assistant), the identity's properties and the information sheets of the tree's root and lists.

#include "ui/SheetProvider.h"

class CQuorvex;

class CDnsSheets : public CSheetProvider {
public:
    explicit CDnsSheets(CQuorvex& engine) : m_engine(engine) {}

    std::optional<bool> EditProperties(CItem& item, int firstPage, HWND owner) override;
    bool ShowInformation(CItem& item, HWND owner) override;
    std::optional<int> RunAssistant(CItem& list, HWND owner) override;

private:
    CQuorvex& m_engine;
};
