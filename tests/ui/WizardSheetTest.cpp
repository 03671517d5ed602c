// The sheet and assistant frames: confirming validates every shown page
// before any is applied, Cancel applies nothing, and an assistant follows
// the pages' navigation answers and reports how it ended.

#include "ui/QxPropertySheet.h"
#include "ui/WizardPage.h"
#include "ui/WizardSheet.h"

#include <gtest/gtest.h>

#include "tests/support/UiDriver.h"

using namespace ui_driver;

namespace {

// Used both as the sheet caption and as the refusal text. The tests expect both to read "Frame
// test".
constexpr UINT kCaption = 60001;

class TextPage : public CQxPropertyPage {
public:
    TextPage(UINT templateId, int editId) : CQxPropertyPage(templateId), m_editId(editId) {}

    std::wstring applied;
    bool wasApplied = false;

protected:
    // An empty edit makes the page call Refuse, which shows a message box with the kCaption text.
    // The page then stays invalid, as the first test shows by the sheet staying open.
    bool OnValidate() override { return !GetItemText(m_editId).empty() || Refuse(m_editId, kCaption); }
    // wasApplied tells an apply of empty text apart from no apply at all.
    void OnApply() override
    {
        applied = GetItemText(m_editId);
        wasApplied = true;
    }

private:
    int m_editId;
};

// Both pages are visited, so both count as shown. OK is then pressed from page 1 while page 2 is
// still empty.
TEST(PropertySheetFrame, ARefusalOnAnyPageAppliesNoPageAndKeepsTheSheetOpen)
{
    TextPage first(60001, 1001);
    TextPage second(60002, 1002);
    CQxPropertySheet sheet(kCaption);
    sheet.AddPage(first);
    sheet.AddPage(second);

    INT_PTR result = 0;
    std::wstring refusal;
    HWND pageAfterRefusal = nullptr;
    RunWhileModal([&] { result = sheet.DoModal(nullptr); },
                  [&](DWORD uiThread) {
                      const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                      ASSERT_TRUE(window);
                      const HWND page1 = WaitForPage(window, 1001);
                      SetControlText(page1, 1001, L"one");
                      // The visit to page 2 is what makes its empty edit subject to validation on
                      // OK.
                      PropSheet_SetCurSel(window, nullptr, 1);
                      WaitForPage(window, 1002);
                      PropSheet_SetCurSel(window, nullptr, 0);
                      WaitForPage(window, 1001);
                      PressSheetButton(window, PSBTN_OK);   // the second page is empty
                      HWND box = nullptr;
                      refusal = WaitForMessageBoxText(uiThread, &box);
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                      // After the refusal the sheet must switch to the refusing page, whose edit
                      // 1002 is found there.
                      pageAfterRefusal = WaitForPage(window, 1002);
                      // Checked before the second OK: page 1 was valid, yet it was not applied
                      // because page 2 refused.
                      EXPECT_FALSE(first.wasApplied);
                      SetControlText(pageAfterRefusal, 1002, L"two");
                      PressSheetButton(window, PSBTN_OK);
                  });
    EXPECT_EQ(refusal, L"Frame test");
    EXPECT_TRUE(pageAfterRefusal);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(first.applied, L"one");
    EXPECT_EQ(second.applied, L"two");
}

// Text is typed so that an apply would be visible, and Cancel must still leave wasApplied false.
TEST(PropertySheetFrame, CancelAppliesNothing)
{
    TextPage first(60001, 1001);
    CQxPropertySheet sheet(kCaption);
    sheet.AddPage(first);
    INT_PTR result = 0;
    RunWhileModal([&] { result = sheet.DoModal(nullptr); },
                  [&](DWORD) {
                      const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                      SetControlText(WaitForPage(window, 1001), 1001, L"typed");
                      PressSheetButton(window, PSBTN_CANCEL);
                  });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(first.wasApplied);
}

// A page whose navigation answers are set by the test.
class StepPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;

    // The navigation answer. 0 goes to the neighbouring page, -1 stays, and a page template id
    // such as 60012 jumps to that page.
    int next = 0;
    int back = 0;
    // Counts activations. Each activation also sets the page's buttons, so the count shows when a
    // page has been set up.
    int activations = 0;
    bool endOnBack = false;
    DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;

protected:
    int OnWizardNext() override { return next; }
    int OnWizardBack() override
    {
        if (endOnBack) {
            // Ends the assistant with result 0 and returns -1, so the sheet does not also move
            // back.
            GetWizard()->EndWizard(0);
            return -1;
        }
        return back;
    }
    void OnActivated() override
    {
        ++activations;
        SetButtons(buttons);
    }
};

// The pages are found in the sheet by their controls 1010, 1011 and 1012. The welcome page offers
// only Next, and the last page offers Back and Finish.
struct Assistant {
    StepPage welcome{60010};
    StepPage middle{60011, 60002, 60003};
    StepPage last{60012, 60002, 60003};
    CWizardSheet sheet{kCaption};

    Assistant()
    {
        welcome.buttons = PSWIZB_NEXT;
        last.buttons = PSWIZB_BACK | PSWIZB_FINISH;
        sheet.AddPage(welcome);
        sheet.AddPage(middle);
        sheet.AddPage(last);
    }
};

// The path is welcome, then a jump to last, then Back to middle, then Next to last, then Finish.
// That is one activation of the middle page and two of the last.
TEST(WizardFrame, PagesChooseWhereNextAndBackGoAndFinishEndsWithTheFinishCode)
{
    Assistant assistant;
    assistant.welcome.next = 60012;   // jumps over the middle page
    assistant.last.back = 0;          // back to the neighbour
    INT_PTR result = 0;
    RunWhileModal([&] { result = assistant.sheet.DoModal(nullptr); },
                  [&](DWORD) {
                      const HWND window = WaitForWindow([&] { return assistant.sheet.GetHwnd(); });
                      ASSERT_TRUE(WaitForPage(window, 1010));
                      EXPECT_EQ(WindowText(window), L"Frame test");
                      SaveScreenshot(L"wizard-frame-exterior");
                      PressSheetButton(window, PSBTN_NEXT);
                      ASSERT_TRUE(WaitForPage(window, 1012));
                      PressSheetButton(window, PSBTN_BACK);
                      ASSERT_TRUE(WaitForPage(window, 1011));
                      SaveScreenshot(L"wizard-frame-interior");
                      PressSheetButton(window, PSBTN_NEXT);
                      ASSERT_TRUE(WaitForPage(window, 1012));
                      // Finish is pressed only after the last page's second activation has set its
                      // Finish button.
                      WaitForWindow([&]() -> HWND {
                          return assistant.last.activations >= 2 ? window : nullptr;
                      });
                      PressSheetButton(window, PSBTN_FINISH);
                  });
    EXPECT_EQ(result, CWizardSheet::kFinished);
    EXPECT_EQ(assistant.middle.activations, 1);
    EXPECT_EQ(assistant.last.activations, 2);
}

TEST(WizardFrame, APageCanStayOrEndTheAssistantWithItsOwnResult)
{
    Assistant assistant;
    assistant.welcome.next = -1;   // stays
    assistant.welcome.endOnBack = true;
    // Starts at 1, so an end result of 0 can only come from EndWizard.
    INT_PTR result = 1;
    RunWhileModal([&] { result = assistant.sheet.DoModal(nullptr); },
                  [&](DWORD) {
                      const HWND window = WaitForWindow([&] { return assistant.sheet.GetHwnd(); });
                      ASSERT_TRUE(WaitForPage(window, 1010));
                      PressSheetButton(window, PSBTN_NEXT);
                      // Gives a move that should not happen time to show before the page is
                      // checked.
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                      EXPECT_TRUE(GetDlgItem(CurrentPage(window), 1010));
                      PressSheetButton(window, PSBTN_BACK);
                  });
    EXPECT_EQ(result, 0);
}

// Cancel from the first page must return kCancelled without any navigation.
TEST(WizardFrame, CancelEndsWithTheCancelCode)
{
    Assistant assistant;
    INT_PTR result = 0;
    RunWhileModal([&] { result = assistant.sheet.DoModal(nullptr); },
                  [&](DWORD) {
                      const HWND window = WaitForWindow([&] { return assistant.sheet.GetHwnd(); });
                      WaitForPage(window, 1010);
                      PressSheetButton(window, PSBTN_CANCEL);
                  });
    EXPECT_EQ(result, CWizardSheet::kCancelled);
}

}  // namespace
