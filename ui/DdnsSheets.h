#pragma once
// The sheets of the dynamic DNS services, their accounts and hosts: account and host sheets, host status, service information sheets and the dynamic DNS assistant.

#include "ui/SheetProvider.h"

class CQuorvex;

class CDdnsSheets : public CSheetProvider {
public:
    // Without an engine, plug-ins are loaded without the wait dialog.
    explicit CDdnsSheets(CQuorvex& engine) : m_engine(&engine) {}
    CDdnsSheets() = default;

    // An account (sheet "Account Properties") or a host (General,
    // Parameters, Connections; firstPage 1 opens the Parameters).
    std::optional<bool> EditProperties(CItem& item, int firstPage, HWND owner) override;
    // A host's status, the list of every supported service, or one service.
    bool ShowInformation(CItem& item, HWND owner) override;
    // The assistant of the list of services.
    std::optional<int> RunAssistant(CItem& list, HWND owner) override;

private:
    CQuorvex* m_engine = nullptr;
};
