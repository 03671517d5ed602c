// The template files dialog and the sheets and assistants of the LDAP and
// FTP servers, driven as a user would, with screenshots in English and
// German.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/UiDriver.h"
#include "tests/ui/FileDialogDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/TemplateFilesDlg.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

using namespace ui_driver;

namespace {

// The control that has the focus in the thread's windows.
HWND FocusOf(DWORD uiThread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(uiThread, &info) ? info.hwndFocus : nullptr;
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Presses a button without waiting for what it does (a message box).
void PostClick(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The message the thread shows, answered with OK.
std::wstring Refusal(DWORD uiThread)
{
    HWND box = nullptr;
    std::wstring text = WaitForMessageBoxText(uiThread, &box);
    if (box) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitForWindow([&]() -> HWND { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
    }
    return text;
}

// Template files in a folder of the test's own, removed afterwards.
class TemplateFolder {
public:
    TemplateFolder()
    {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"qx-templates-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_folder.c_str(), nullptr);
    }
    ~TemplateFolder()
    {
        for (const std::wstring& file : m_files)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    TemplateFolder(const TemplateFolder&) = delete;
    TemplateFolder& operator=(const TemplateFolder&) = delete;

    std::wstring Make(const std::wstring& name)
    {
        const std::wstring path = Path(name);
        std::ofstream(path.c_str()) << "IP=<Quorvex:i />\n";
        m_files.push_back(path);
        return path;
    }
    std::wstring Path(const std::wstring& name) const { return m_folder + L"\\" + name; }

private:
    std::wstring m_folder;
    std::vector<std::wstring> m_files;
};

// Runs the dialog while driver works it; its result.
INT_PTR RunTemplateDialog(CTemplateFilesDlg& dialog, const std::function<void(HWND window, DWORD uiThread)>& driver)
{
    INT_PTR result = -2;
    RunWhileModal([&] { result = dialog.DoModal(nullptr); },
                  [&](DWORD uiThread) {
                      const HWND window = WaitForWindow([&]() -> HWND {
                          const HWND found = FindThreadWindow(uiThread, L"#32770");
                          return found && GetDlgItem(found, IDC_TEMPLATE_ONLINE) ? found : nullptr;
                      });
                      ASSERT_NE(window, nullptr);
                      driver(window, uiThread);
                  });
    return result;
}

}  // namespace

TEST(TemplateFilesDlgTest, RefusesMissingFilesOnTheirBoxAndStoresTwoFiles)
{
    TemplateFolder folder;
    const std::wstring online = folder.Make(L"online.htm");
    const std::wstring offline = folder.Make(L"offline.txt");
    CTemplateFilesDlg dialog(online, L"");
    std::wstring caption, onlineMissing, offlineMissing;
    bool onlineFocused = false, offlineFocused = false;
    const INT_PTR result = RunTemplateDialog(dialog, [&](HWND window, DWORD uiThread) {
        caption = WindowText(window);
        EXPECT_EQ(ControlText(window, IDC_TEMPLATE_ONLINE), online);
        // No offline template stored: one file serves both modes.
        EXPECT_EQ(SendMessageW(GetDlgItem(window, IDC_TEMPLATE_SAME), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_FALSE(Enabled(window, IDC_TEMPLATE_OFFLINE));
        EXPECT_FALSE(Enabled(window, IDC_TEMPLATE_OFFLINE_BROWSE));
        SaveScreenshot(L"template-files");

        // Without an online template neither OK nor the box can be used.
        SetControlText(window, IDC_TEMPLATE_ONLINE, L"");
        EXPECT_FALSE(Enabled(window, IDOK));
        EXPECT_FALSE(Enabled(window, IDC_TEMPLATE_SAME));
        SetControlText(window, IDC_TEMPLATE_ONLINE, folder.Path(L"gone.htm"));
        EXPECT_TRUE(Enabled(window, IDOK));

        SetCheck(window, IDC_TEMPLATE_SAME, false);
        EXPECT_TRUE(Enabled(window, IDC_TEMPLATE_OFFLINE));
        EXPECT_TRUE(Enabled(window, IDC_TEMPLATE_OFFLINE_BROWSE));
        SetControlText(window, IDC_TEMPLATE_OFFLINE, folder.Path(L"gone.txt"));
        PostClick(window, IDOK);
        onlineMissing = Refusal(uiThread);
        onlineFocused = FocusOf(uiThread) == GetDlgItem(window, IDC_TEMPLATE_ONLINE);

        SetControlText(window, IDC_TEMPLATE_ONLINE, online);
        PostClick(window, IDOK);
        offlineMissing = Refusal(uiThread);
        offlineFocused = FocusOf(uiThread) == GetDlgItem(window, IDC_TEMPLATE_OFFLINE);

        SetControlText(window, IDC_TEMPLATE_OFFLINE, offline);
        PostClick(window, IDOK);
    });
    EXPECT_EQ(caption, L"Template Files");
    EXPECT_EQ(onlineMissing, L"The specified template file does not exist");
    EXPECT_EQ(offlineMissing, L"The specified template file does not exist");
    EXPECT_TRUE(onlineFocused);
    EXPECT_TRUE(offlineFocused);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetOnline(), online);
    EXPECT_EQ(dialog.GetOffline(), offline);
}

TEST(TemplateFilesDlgTest, SameFileStoresNoOfflineTemplateAndCancelKeepsThePaths)
{
    TemplateFolder folder;
    const std::wstring online = folder.Make(L"online.htm");
    const std::wstring offline = folder.Make(L"offline.txt");
    {
        CTemplateFilesDlg dialog(online, offline);
        const INT_PTR result = RunTemplateDialog(dialog, [&](HWND window, DWORD) {
            EXPECT_EQ(SendMessageW(GetDlgItem(window, IDC_TEMPLATE_SAME), BM_GETCHECK, 0, 0), BST_UNCHECKED);
            EXPECT_EQ(ControlText(window, IDC_TEMPLATE_OFFLINE), offline);
            SetCheck(window, IDC_TEMPLATE_SAME, true);
            EXPECT_FALSE(Enabled(window, IDC_TEMPLATE_OFFLINE));
            PostClick(window, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.GetOnline(), online);
        EXPECT_EQ(dialog.GetOffline(), L"");
    }
    {
        CTemplateFilesDlg dialog(online, offline);
        const INT_PTR result = RunTemplateDialog(dialog, [&](HWND window, DWORD) {
            SetControlText(window, IDC_TEMPLATE_ONLINE, folder.Path(L"other.htm"));
            SetCheck(window, IDC_TEMPLATE_SAME, true);
            Click(window, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dialog.GetOnline(), online);
        EXPECT_EQ(dialog.GetOffline(), offline);
    }
}

TEST(TemplateFilesDlgTest, BrowseButtonsOfferWebPagesFirstAndFillTheirBox)
{
    TemplateFolder folder;
    const std::wstring online = folder.Make(L"online.htm");
    const std::wstring chosen = folder.Make(L"chosen.txt");
    CTemplateFilesDlg dialog(online, online);
    std::wstring filter;
    const INT_PTR result = RunTemplateDialog(dialog, [&](HWND window, DWORD uiThread) {
        PostClick(window, IDC_TEMPLATE_OFFLINE_BROWSE);
        const HWND picker = WaitForWindow([&]() -> HWND {
            const HWND found = FindThreadWindow(uiThread, L"#32770", window);
            return found && file_dialog_driver::IsFileDialog(found) ? found : nullptr;
        });
        ASSERT_NE(picker, nullptr);
        filter = file_dialog_driver::CurrentFilter(picker);
        file_dialog_driver::Answer(picker, chosen);
        WaitForWindow([&]() -> HWND { return IsWindow(picker) ? nullptr : picker; });
        WaitForWindow([&]() -> HWND { return ControlText(window, IDC_TEMPLATE_OFFLINE) == chosen ? window : nullptr; });
        PostClick(window, IDOK);
    });
    EXPECT_EQ(filter, L"Web Pages (*.htm)");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetOffline(), chosen);
}

TEST(TemplateFilesDlgTest, GermanDialog)
{
    CGermanResources german;
    if (!german.IsLoaded())
        GTEST_SKIP() << "no German resource library";
    TemplateFolder folder;
    const std::wstring online = folder.Make(L"online.htm");
    CTemplateFilesDlg dialog(online, L"");
    std::wstring caption, missing;
    RunTemplateDialog(dialog, [&](HWND window, DWORD uiThread) {
        caption = WindowText(window);
        SaveScreenshot(L"template-files-de");
        SetCheck(window, IDC_TEMPLATE_SAME, false);
        PostClick(window, IDOK);
        missing = Refusal(uiThread);
        Click(window, IDCANCEL);
    });
    EXPECT_EQ(caption, L"Vorlagendateien");
    EXPECT_EQ(missing, L"Die angegebene Vorlagendatei existiert nicht");
}
