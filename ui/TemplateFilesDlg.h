#pragma once
// The template files dialog: the item's online and offline template files,
// or one file for both modes. The FTP file and e-mail pages open it.

#include "ui/QxDialog.h"
#include "ui/TemplateRules.h"

class CTemplateFilesDlg : public CQxDialog {
public:
    CTemplateFilesDlg(std::wstring online, std::wstring offline);

    // After OK: the paths to store (offline empty when one file serves
    // both modes).
    const std::wstring& GetOnline() const { return m_online; }
    const std::wstring& GetOffline() const { return m_offline; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    template_rules::Input Read() const;
    void UpdateControls() const;
    void Browse(int editId) const;
    bool Confirm();

    std::wstring m_online;
    std::wstring m_offline;
};
