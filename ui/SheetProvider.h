#pragma once
// The sheets of one family of items: the item sheets (CItemSheets) ask
// each provider in turn, and the first that knows the item opens its
// window. Each answer is empty when the item is not one of the family's.

#include <windows.h>

#include <optional>

class CConnectoid;
class CGateway;
class CItem;

class CSheetProvider {
public:
    virtual ~CSheetProvider() = default;

    // The item's property sheet; true when the user confirmed it.
    virtual std::optional<bool> EditProperties(CItem& /*item*/, int /*firstPage*/, HWND /*owner*/)
    {
        return std::nullopt;
    }
    // The item's information sheet; false when the item is not the family's.
    virtual bool ShowInformation(CItem& /*item*/, HWND /*owner*/) { return false; }
    // The list's "add" assistant (12325 created, 2 cancelled, 0 back).
    virtual std::optional<int> RunAssistant(CItem& /*list*/, HWND /*owner*/) { return std::nullopt; }
    // The connection's property sheet; true on OK.
    virtual std::optional<bool> EditConnection(CConnectoid& /*connection*/, HWND /*owner*/)
    {
        return std::nullopt;
    }
    // The gateway's own assistant (12325 finished, 2 cancelled).
    virtual std::optional<int> RunGatewayWizard(CGateway& /*gateway*/, HWND /*owner*/) { return std::nullopt; }
};
