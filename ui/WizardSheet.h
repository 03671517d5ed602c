#pragma once
// The frame of every assistant: a Wizard 97 property sheet with the header
// picture, the program's icons, a bold dialog font and the large title font
// of the exterior pages. An assistant opened from another one takes its
// place on the screen, and the outer one moves to where the inner one was
// when it closes, so that nested assistants look like one window.

#include <windows.h>

#include "ui/QxPropertySheet.h"
#include "util/UniqueHandle.h"

class CWizardSheet : public CQxPropertySheet {
public:
    // Results of DoModal.
    static constexpr INT_PTR kFinished = 12325;   // ID_WIZFINISH
    static constexpr INT_PTR kCancelled = IDCANCEL;
    // The sheet's Next button.
    static constexpr int kNextButtonId = 12324;

    explicit CWizardSheet(UINT captionId);
    ~CWizardSheet() override;

    // kFinished, kCancelled, or the code given to EndWizard.
    INT_PTR DoModal(HWND owner) override;
    // Ends the assistant with that result (for example 0 when the user goes
    // back from the first page).
    void EndWizard(INT_PTR result);
    // The assistant ended with Finish (the pages call it).
    void OnFinished() { m_finished = true; }

    HFONT GetBoldFont() const { return static_cast<HFONT>(m_boldFont.get()); }
    HFONT GetTitleFont() const { return static_cast<HFONT>(m_titleFont.get()); }
    HBITMAP GetWatermark() const { return static_cast<HBITMAP>(m_watermark.get()); }
    // Relabels the sheet's Cancel button (string id).
    void SetCancelText(UINT textId) const;
    // Hides or shows the sheet (while a nested assistant runs).
    void Show(bool show) const;

protected:
    void OnInitialized() override;
    void DescribeSheet(PROPSHEETHEADERW& header) override;
    void OnSheetDestroyed() override;

private:
    UniqueGdiObject m_boldFont;
    UniqueGdiObject m_titleFont;
    UniqueGdiObject m_watermark;
    UniqueGdiObject m_header;
    bool m_finished = false;
    bool m_ended = false;
    INT_PTR m_endResult = 0;
    CWizardSheet* m_outer = nullptr;
    RECT m_lastRect{};
    bool m_hasLastRect = false;
};
