#pragma once
// The "Connections" page of every data item: the primary and secondary
// connection the item is updated through, and when to switch.

#include <string>
#include <vector>

#include "ui/ConnectionImages.h"
#include "ui/QxPropertyPage.h"

class CConnections;
class CConnectoid;
class CData;

class CBindingPage : public CQxPropertyPage {
public:
    // connections: the watched connections the combos offer; null takes
    // those of the engine the item belongs to.
    explicit CBindingPage(CData& item, CConnections* connections = nullptr);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnApply() override;

private:
    // One binding combo: the connection names after the fixed choices.
    struct Combo {
        int comboId;
        int buttonId;
        std::vector<std::wstring> names;
        int shown = 0;   // the row chosen when the page opened
    };
    void Fill(Combo& combo, const std::wstring& binding);
    // The watched connection of the combo's choice; null for a fixed
    // choice or a name no longer watched.
    CConnectoid* ChosenConnection(const Combo& combo) const;
    void UpdateButton(const Combo& combo);

    CData& m_item;
    CConnections* m_connections;
    CConnectionImages m_images;
    Combo m_primary;
    Combo m_secondary;
};
