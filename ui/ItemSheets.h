#pragma once
// The windows that show and edit items and connections, handed to the
// engine (items) and to the connection list (connections). Each family of
// items has its sheet provider; the first provider that knows the item
// opens its window, owned by the window active at the time.

#include <memory>
#include <vector>

#include "config/ItemWindows.h"
#include "detection/ConnectionWindows.h"
#include "ui/SheetProvider.h"

class CQuorvex;

class CItemSheets : public CItemWindows, public CConnectionWindows {
public:
    explicit CItemSheets(CQuorvex& engine);
    ~CItemSheets() override;

    bool EditProperties(CItem& item, int firstPage) override;
    void ShowInformation(CItem& item) override;
    int RunAssistant(CItem& list) override;
    bool EditProperties(CConnectoid& connection, HWND parent) override;
    int RunGatewayWizard(CGateway& gateway, HWND parent) override;
    bool RunCountdown(Countdown kind, const std::wstring& name, int seconds,
                      const std::function<bool()>& stop) override;

private:
    std::vector<std::unique_ptr<CSheetProvider>> m_providers;
};
