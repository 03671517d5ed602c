// The dialog base: the object is reached from its window from
// WM_INITDIALOG on, modal dialogs end with their button, modeless ones can
// be destroyed from either side.

#include <windows.h>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "tests/support/UiDriver.h"
#include "ui/QxDialog.h"

namespace {

class CProbeDialog : public CQxDialog {
public:
    CProbeDialog() : CQxDialog(IDD_MAIN) {}

    int initialised = 0;
    int destroyed = 0;
    UINT lastCommand = 0;

protected:
    bool OnInitDialog() override
    {
        ++initialised;
        return true;
    }
    bool OnCommand(UINT id, UINT code, HWND control) override
    {
        lastCommand = id;
        return CQxDialog::OnCommand(id, code, control);
    }
    void OnDestroyed() override { ++destroyed; }
};

TEST(QxDialogTest, ModalDialogEndsWithTheButtonPressed)
{
    CProbeDialog dialog;
    INT_PTR result = 0;
    ui_driver::RunWhileModal([&] { result = dialog.DoModal(nullptr); },
                             [&](DWORD uiThread) {
                                 const HWND window = ui_driver::WaitForWindow(
                                     [&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                                 ASSERT_NE(window, nullptr);
                                 PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                             });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.initialised, 1);
    EXPECT_EQ(dialog.lastCommand, static_cast<UINT>(IDCANCEL));
    EXPECT_EQ(dialog.destroyed, 1);
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
}

TEST(QxDialogTest, ModelessDialogForgetsItsWindowWhenDestroyedFromEitherSide)
{
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialog.initialised, 1);
    // OK in a modeless dialog is the dialog's own business: it stays.
    SendMessageW(window, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(window));

    DestroyWindow(window);
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
    EXPECT_EQ(dialog.destroyed, 1);
    dialog.Destroy();  // nothing left to destroy

    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.Destroy();
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
    EXPECT_EQ(dialog.destroyed, 2);
}

}  // namespace
