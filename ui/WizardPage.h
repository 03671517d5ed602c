#pragma once
// One page of an assistant (CWizardSheet). An interior page shows a header
// with a title and a subtitle; an exterior page (welcome, completion) has
// no header, paints the watermark at its left and shows its big title in
// the large font.
//
// Navigation: OnWizardBack and OnWizardNext answer the dialog id of the
// page to show, 0 for the neighbouring page in order, or -1 to stay.

#include "ui/QxPropertyPage.h"

class CWizardSheet;

class CWizardPage : public CQxPropertyPage {
public:
    // Message a page posts to itself once it is active (WM_APP + 500).
    static constexpr UINT kMsgActivated = WM_APP + 500;
    // The big title control of the exterior pages.
    static constexpr int kBigTitleId = 1082;

    // An interior page with header title and subtitle (string ids).
    CWizardPage(UINT templateId, UINT titleId, UINT subtitleId);
    // An exterior page (welcome and completion).
    explicit CWizardPage(UINT templateId);

    bool IsExterior() const { return m_exterior; }
    CWizardSheet* GetWizard() const;
    PROPSHEETPAGEW Describe() override;

protected:
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    // Finish was pressed; false stays.
    virtual bool OnWizardFinish() { return true; }
    // Runs after the page became active and visible: set the buttons,
    // focus a control, start an action.
    virtual void OnActivated() {}

    // The sheet's buttons (PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH).
    void SetButtons(DWORD buttons) const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    std::optional<LRESULT> OnNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintWatermark(HDC dc) const;
    void SetTitleFont() const;

    UINT m_titleId = 0;
    UINT m_subtitleId = 0;
    bool m_exterior = false;
    std::wstring m_title;
    std::wstring m_subtitle;
};
