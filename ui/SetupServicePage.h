#pragma once
// The "Services" page: the current identity's server lists, accounts and
// items in a tree, with the buttons that add, remove, clear, edit, visit
// and make default the selected one. Changes to the tree take effect in
// memory at once; the engine stores them when the sheet is confirmed.

#include <memory>

#include "ui/SetupPage.h"
#include "ui/ServiceTree.h"

class CIdentity;
class CItem;
class CRoot;
struct SetupSettings;
class CWaitRunner;

class CSetupServicePage : public CSetupPage {
public:
    // wait: shows the wait dialog while the tree makes a service of every
    // plug-in (none: they are made without it).
    CSetupServicePage(CIdentity& identity, SetupSettings& settings, CWaitRunner* wait = nullptr);
    ~CSetupServicePage() override;

    CServiceTree& GetTree() { return m_tree; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    // Fills the tree anew, expanded, the root selected.
    void BuildTree();
    void UpdateButtons();
    void AddChild();
    void Remove();
    void ClearHold();
    void ShowProperties();
    void SetAsDefault();

    CIdentity& m_identity;
    SetupSettings& m_settings;
    CWaitRunner* m_wait;
    std::unique_ptr<CRoot> m_root;
    CServiceTree m_tree;
};
