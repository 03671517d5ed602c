// The template files dialog and the sheets and assistants of the LDAP and
// FTP servers, driven as a user would, with screenshots in English and
// German.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/Identity.h"
#include "targets/Entry.h"
#include "targets/FtpAccount.h"
#include "targets/FtpFile.h"
#include "targets/FtpServers.h"
#include "targets/LdapAccount.h"
#include "targets/LdapServers.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/FileDialogDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/UiEngine.h"
#include "ui/AccountWizardSheet.h"
#include "ui/ItemSheets.h"
#include "ui/TemplateFilesDlg.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

using namespace ui_driver;

namespace {

// The control that has the focus in the thread's windows.
HWND FocusOf(DWORD uiThread)
{
    // The structure must be zeroed and its cbSize set before GetGUIThreadInfo will fill it. If the
    // call fails, null is returned instead of a stale handle.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(uiThread, &info) ? info.hwndFocus : nullptr;
}

bool Enabled(HWND dialog, int id)
{
    // Comparing the BOOL with FALSE turns it into a plain bool for the gtest checks.
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Presses a button without waiting for what it does (a message box).
void PostClick(HWND dialog, int id)
{
    // Posting returns at once, so the dialog's handler can open a modal message box on the UI
    // thread while the test thread goes on to find and answer it. SendMessageW would block until
    // that box closed. The lParam carries the button's handle, as a BN_CLICKED notification from a
    // real button would.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The message the thread shows, answered with OK.
std::wstring Refusal(DWORD uiThread)
{
    // WaitForMessageBoxText stores the box's handle here when it finds one.
    HWND box = nullptr;
    std::wstring text = WaitForMessageBoxText(uiThread, &box);
    // The text is returned even when no box was found; then nothing is answered.
    if (box) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        // The wait ends once the box is destroyed. The desktop window only serves as a non-null
        // value that stops WaitForWindow, so later steps do not act while the box still holds the
        // modal loop.
        WaitForWindow([&]() -> HWND { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
    }
    return text;
}

// A visible sheet of the thread whose current page holds the control.
HWND FindSheetShowing(DWORD uiThread, int controlId)
{
    // EnumThreadWindows gives the callback a single LPARAM, and a captureless lambda cannot
    // capture. This struct carries the searched id in and the found sheet out.
    struct Search {
        int controlId;
        HWND found;
    } search{controlId, nullptr};
    EnumThreadWindows(
        uiThread,
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            // Only visible windows are asked for their current page, so a hidden window of the
            // thread is never returned.
            const HWND page = IsWindowVisible(window) ? CurrentPage(window) : nullptr;
            if (page && GetDlgItem(page, s->controlId)) {
                s->found = window;
                // Returning FALSE stops the enumeration at the first match; TRUE moves on to the
                // next window.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Stays null when no window of the thread matches, which lets callers use this function inside
    // WaitForWindow.
    return search.found;
}

// Template files in a folder of the test's own, removed afterwards.
class TemplateFolder {
public:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files. Failures of GetTempPathW and CreateDirectoryW are not checked; an existing
    // folder of that name is simply used.
    TemplateFolder()
    {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"qx-templates-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_folder.c_str(), nullptr);
    }
    // Deletes only the files made through Make, then the folder. Paths built with Path alone are
    // never created, so there is nothing for them to delete.
    ~TemplateFolder()
    {
        for (const std::wstring& file : m_files)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    // Copying is deleted so only one object ever deletes these files and removes the folder.
    TemplateFolder(const TemplateFolder&) = delete;
    TemplateFolder& operator=(const TemplateFolder&) = delete;

    // Writes a one-line template. The stream is a temporary, so it is flushed and closed at the
    // end of that statement, before the path is recorded and returned.
    std::wstring Make(const std::wstring& name)
    {
        const std::wstring path = Path(name);
        std::ofstream(path.c_str()) << "IP=<Quorvex:i />\n";
        m_files.push_back(path);
        return path;
    }
    // Builds the full path without creating anything; the tests use it for files that must not
    // exist, such as gone.htm.
    std::wstring Path(const std::wstring& name) const { return m_folder + L"\\" + name; }

private:
    // Full path of the folder, without a trailing backslash; Path adds one.
    std::wstring m_folder;
    // Every file that Make wrote, for the destructor to delete.
    std::vector<std::wstring> m_files;
};

// Runs the dialog while driver works it; its result.
INT_PTR RunTemplateDialog(CTemplateFilesDlg& dialog, const std::function<void(HWND window, DWORD uiThread)>& driver)
{
    // Starts at a value that neither IDOK nor IDCANCEL can take, so an assignment by DoModal is
    // visible in the result.
    INT_PTR result = -2;
    // The first function runs the modal dialog. The second receives the id of the thread that
    // shows it and works the dialog from the test thread.
    RunWhileModal([&] { result = dialog.DoModal(nullptr); },
                  [&](DWORD uiThread) {
                      const HWND window = WaitForWindow([&]() -> HWND {
                          const HWND found = FindThreadWindow(uiThread, L"#32770");
                          // Message boxes share the #32770 class. Requiring the online template
                          // box picks the template dialog itself.
                          return found && GetDlgItem(found, IDC_TEMPLATE_ONLINE) ? found : nullptr;
                      });
                      // A failed assertion here only leaves this lambda, so driver never runs
                      // against a null window.
                      ASSERT_NE(window, nullptr);
                      driver(window, uiThread);
                  });
    // Read after RunWhileModal returns, that is, after DoModal has finished and assigned its
    // result.
    return result;
}

}  // namespace

TEST(TemplateFilesDlgTest, RefusesMissingFilesOnTheirBoxAndStoresTwoFiles)
{
    TemplateFolder folder;
    const std::wstring online = folder.Make(L"online.htm");
    const std::wstring offline = folder.Make(L"offline.txt");
    // An empty offline path is what makes the dialog open with the "same file" box ticked.
    CTemplateFilesDlg dialog(online, L"");
    std::wstring caption, onlineMissing, offlineMissing;
    bool onlineFocused = false, offlineFocused = false;
    const INT_PTR result = RunTemplateDialog(dialog, [&](HWND window, DWORD uiThread) {
        // Texts are collected here and checked after the dialog closes, where the expectations run
        // on the test's own thread.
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
        // A path to a file that was never created enables OK again, so existence is tested only
        // when OK is pressed, not while typing.
        SetControlText(window, IDC_TEMPLATE_ONLINE, folder.Path(L"gone.htm"));
        EXPECT_TRUE(Enabled(window, IDOK));

        // Unticking "same file" enables both the offline path box and its Browse button.
        SetCheck(window, IDC_TEMPLATE_SAME, false);
        EXPECT_TRUE(Enabled(window, IDC_TEMPLATE_OFFLINE));
        EXPECT_TRUE(Enabled(window, IDC_TEMPLATE_OFFLINE_BROWSE));
        SetControlText(window, IDC_TEMPLATE_OFFLINE, folder.Path(L"gone.txt"));
        // Both paths are missing. The online one is checked first, so the first refusal belongs to
        // it.
        PostClick(window, IDOK);
        onlineMissing = Refusal(uiThread);
        // Focus is read after the refusal is closed, when the dialog has moved it to the box at
        // fault.
        onlineFocused = FocusOf(uiThread) == GetDlgItem(window, IDC_TEMPLATE_ONLINE);

        // With a valid online file, OK now fails only on the offline path, and focus moves to that
        // box instead.
        SetControlText(window, IDC_TEMPLATE_ONLINE, online);
        PostClick(window, IDOK);
        offlineMissing = Refusal(uiThread);
        offlineFocused = FocusOf(uiThread) == GetDlgItem(window, IDC_TEMPLATE_OFFLINE);

        SetControlText(window, IDC_TEMPLATE_OFFLINE, offline);
        // Both files exist now, so OK closes the dialog and RunWhileModal can return.
        PostClick(window, IDOK);
    });
    EXPECT_EQ(caption, L"Template Files");
    EXPECT_EQ(onlineMissing, L"The specified template file does not exist");
    EXPECT_EQ(offlineMissing, L"The specified template file does not exist");
    EXPECT_TRUE(onlineFocused);
    EXPECT_TRUE(offlineFocused);
    EXPECT_EQ(result, IDOK);
    // The getters report what was accepted on OK: here the two files created by the folder.
    EXPECT_EQ(dialog.GetOnline(), online);
    EXPECT_EQ(dialog.GetOffline(), offline);
}

TEST(TemplateFilesDlgTest, SameFileStoresNoOfflineTemplateAndCancelKeepsThePaths)
{
    TemplateFolder folder;
    const std::wstring online = folder.Make(L"online.htm");
    const std::wstring offline = folder.Make(L"offline.txt");
    {
        // A stored offline path opens the dialog with "same file" unticked and that path in the
        // offline box.
        CTemplateFilesDlg dialog(online, offline);
        const INT_PTR result = RunTemplateDialog(dialog, [&](HWND window, DWORD) {
            EXPECT_EQ(SendMessageW(GetDlgItem(window, IDC_TEMPLATE_SAME), BM_GETCHECK, 0, 0), BST_UNCHECKED);
            EXPECT_EQ(ControlText(window, IDC_TEMPLATE_OFFLINE), offline);
            // Ticking the box disables the offline box. After OK, the dialog reports an empty
            // offline template even though the box still showed the old path.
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
            // Edits made before Cancel must not reach the getters.
            SetControlText(window, IDC_TEMPLATE_ONLINE, folder.Path(L"other.htm"));
            SetCheck(window, IDC_TEMPLATE_SAME, true);
            // Cancel shows no message box, so the blocking Click can be used here instead of
            // PostClick.
            Click(window, IDCANCEL);
        });
        // The getters then still return the paths the dialog was constructed with.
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
    // The online file is passed as the offline template too, giving the offline box a stored path
    // for Browse to replace.
    CTemplateFilesDlg dialog(online, online);
    std::wstring filter;
    const INT_PTR result = RunTemplateDialog(dialog, [&](HWND window, DWORD uiThread) {
        // Browse opens a modal file dialog, so the click is posted rather than sent.
        PostClick(window, IDC_TEMPLATE_OFFLINE_BROWSE);
        const HWND picker = WaitForWindow([&]() -> HWND {
            const HWND found = FindThreadWindow(uiThread, L"#32770", window);
            // The picker also has the #32770 class; IsFileDialog tells it apart from the template
            // dialog.
            return found && file_dialog_driver::IsFileDialog(found) ? found : nullptr;
        });
        ASSERT_NE(picker, nullptr);
        // The filter is read before answering. Web pages come first even for the offline box,
        // whose chosen file here is a .txt.
        filter = file_dialog_driver::CurrentFilter(picker);
        file_dialog_driver::Answer(picker, chosen);
        // The picker's own handle is returned only as a non-null value that ends the wait once the
        // window is destroyed.
        WaitForWindow([&]() -> HWND { return IsWindow(picker) ? nullptr : picker; });
        // The dialog fills its box after the picker has closed, so the test waits for the text
        // rather than reading it at once.
        WaitForWindow([&]() -> HWND { return ControlText(window, IDC_TEMPLATE_OFFLINE) == chosen ? window : nullptr; });
        PostClick(window, IDOK);
    });
    EXPECT_EQ(filter, L"Web Pages (*.htm)");
    EXPECT_EQ(result, IDOK);
    // The browsed file is kept as the offline template, with "same file" unticked.
    EXPECT_EQ(dialog.GetOffline(), chosen);
}

TEST(TemplateFilesDlgTest, GermanDialog)
{
    // The object is kept alive for the whole test, while the German texts are expected. Without
    // the library the test is skipped rather than failed.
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
        // With the offline path still empty, unticking "same file" makes OK refuse because of the
        // offline template.
        SetCheck(window, IDC_TEMPLATE_SAME, false);
        PostClick(window, IDOK);
        missing = Refusal(uiThread);
        // Cancel closes the dialog, whose result this test does not check.
        Click(window, IDCANCEL);
    });
    EXPECT_EQ(caption, L"Vorlagendateien");
    EXPECT_EQ(missing, L"Die angegebene Vorlagendatei existiert nicht");
}

namespace {

// Each test gets an engine with one identity, Home, which is made current. Its LDAP and FTP lists
// start empty, so the tests' counts begin at zero.
class LdapFtpSheetsTest : public UiEngineTest {
protected:
    void SetUp() override
    {
        WriteIdentities({L"Home"}, L"Home");
        engine = MakeEngine();
        engine->LoadProfile();
        // Installs the real item sheets, so EditProperties, ShowInformation and RunAssistant on
        // items open the sheets that the tests drive.
        engine->SetItemWindows(std::make_unique<CItemSheets>(*engine));
        identity = engine->GetCurrentIdentity();
        ASSERT_NE(identity, nullptr);
        // The lists are fetched by type and checked with dynamic_cast. A failed assertion in SetUp
        // stops the test before its body runs.
        ldap = dynamic_cast<CLdapServers*>(identity->GetList(CLdapServers::kType));
        ASSERT_NE(ldap, nullptr);
        ftp = dynamic_cast<CFtpServers*>(identity->GetList(CFtpServers::kType));
        ASSERT_NE(ftp, nullptr);
    }

    CFtpAccount& AddFtpAccount(const wchar_t* name, const wchar_t* server)
    {
        // The new account belongs to the FTP list, which owns it once AppendChild takes it.
        auto account = std::make_unique<CFtpAccount>(ftp, name);
        account->SetServer(server);
        // AppendChild returns the stored child. The cast relies on that being the very object
        // passed in, so the reference stays valid while the list holds it.
        return *static_cast<CFtpAccount*>(ftp->AppendChild(std::move(account)));
    }
    static CFtpFile& AddFile(CFtpAccount& account, const wchar_t* name, const wchar_t* fileName)
    {
        // The file is created as a child of the given account, which then owns it.
        auto file = std::make_unique<CFtpFile>(&account, name);
        file->SetFileName(fileName);
        return *static_cast<CFtpFile*>(account.AppendChild(std::move(file)));
    }

    CLdapAccount& AddLdapAccount(const wchar_t* name, const wchar_t* server)
    {
        auto account = std::make_unique<CLdapAccount>(ldap, name);
        account->SetServer(server);
        // An attribute is always set, since the assistant test below shows that a blank attribute
        // is refused.
        account->SetAttribute(L"description");
        return *static_cast<CLdapAccount*>(ldap->AppendChild(std::move(account)));
    }
    static CEntry& AddEntry(CLdapAccount& account, const wchar_t* name, const wchar_t* dn)
    {
        auto entry = std::make_unique<CEntry>(&account, name);
        // Only the DN is set; the name comes from the constructor.
        entry->SetDistinguishedName(dn);
        return *static_cast<CEntry*>(account.AppendChild(std::move(entry)));
    }

    // Runs open (which shows a sheet) while driver works the sheet.
    static void Drive(const std::function<void()>& open, const std::function<void(HWND sheet, DWORD uiThread)>& driver)
    {
        // Works because each test shows one sheet at a time. The first #32770 window of the UI
        // thread is taken as the sheet.
        RunWhileModal(open, [&](DWORD uiThread) {
            const HWND sheet = WaitForWindow([&] { return FindThreadWindow(uiThread, L"#32770"); });
            // On failure the driver is skipped and the failure is reported for the test.
            ASSERT_NE(sheet, nullptr);
            driver(sheet, uiThread);
        });
    }
    // Presses OK (or Next) and answers the refusal it shows.
    static std::wstring RefusalOf(HWND sheet, DWORD uiThread, int button = PSBTN_OK)
    {
        // After the refusal is answered, the sheet stays open on the same page, so the test can
        // correct the field and press again.
        PressSheetButton(sheet, button);
        return Refusal(uiThread);
    }
    // Shows the sheet's page n and waits for it to hold the control.
    static HWND ShowPage(HWND sheet, int n, int controlId)
    {
        // With a null page handle, PropSheet_SetCurSel selects by the zero-based index n.
        PropSheet_SetCurSel(sheet, nullptr, n);
        return WaitForPage(sheet, controlId);
    }
    // Waits until the confirmation page's summary names the text.
    static bool SummaryShows(HWND page, const std::wstring& text)
    {
        // The summary may be filled after the page appears, so its text is polled until it
        // contains the given text or the wait gives up.
        return WaitForWindow([&]() -> HWND {
                   return ControlText(page, IDC_CREATE_SUMMARY).find(text) != std::wstring::npos ? page : nullptr;
               }) != nullptr;
    }

    // Owns the engine. The pointers below point into its data and are valid only while it lives.
    std::unique_ptr<CQuorvex> engine;
    CIdentity* identity = nullptr;
    CLdapServers* ldap = nullptr;
    CFtpServers* ftp = nullptr;
};

}  // namespace

TEST_F(LdapFtpSheetsTest, LdapAccountSheetRefusesBadValuesAndStoresWhatIsTyped)
{
    CLdapAccount& account = AddLdapAccount(L"dir", L"ldap.example.test");
    // A second account named Office makes the sheet's duplicate-name check reachable.
    AddLdapAccount(L"Office", L"10.0.0.1");
    bool confirmed = false;
    std::wstring caption;
    std::vector<std::wstring> refusals;
    // EditProperties returns only when the sheet closes, so confirmed and caption are read after
    // Drive.
    Drive([&] { confirmed = account.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_TGT_NAME);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              // A new account shows the plain LDAP port, 389, and the stored attribute.
              EXPECT_EQ(ControlText(page, IDC_TGT_PORT), L"389");
              EXPECT_EQ(ControlText(page, IDC_LDAP_ATTRIBUTE), L"description");
              // The password box must carry ES_PASSWORD so the typed password is masked on screen.
              EXPECT_TRUE(GetWindowLongW(GetDlgItem(page, IDC_TGT_PASSWORD), GWL_STYLE) & ES_PASSWORD);
              // "office" differs from the existing "Office" only in case and is still refused, so
              // names are compared without regard to case.
              SetControlText(page, IDC_TGT_NAME, L"office");
              refusals.push_back(RefusalOf(sheet, uiThread));
              // Each refusal is collected in order; the expected list below must match that order
              // exactly.
              SetControlText(page, IDC_TGT_NAME, L"");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_TGT_NAME, L"Directory");
              SetControlText(page, IDC_TGT_SERVER, L"");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_TGT_SERVER, L"ldap2.example.test");
              // Port 0 is refused, so the next step can test the Defaults button.
              SetControlText(page, IDC_TGT_PORT, L"0");
              refusals.push_back(RefusalOf(sheet, uiThread));

              // "Use Defaults": 389, or 636 for LDAPS.
              Click(page, IDC_TGT_DEFAULTS);
              // Defaults picks 389 while LDAPS is unticked and 636 once it is ticked, so the port
              // stored below is 636.
              EXPECT_EQ(ControlText(page, IDC_TGT_PORT), L"389");
              SetCheck(page, IDC_LDAP_LDAPS, true);
              Click(page, IDC_TGT_DEFAULTS);
              EXPECT_EQ(ControlText(page, IDC_TGT_PORT), L"636");
              SetControlText(page, IDC_LDAP_ATTRIBUTE, L"ipHostNumber");
              SetControlText(page, IDC_TGT_LOGIN, L"cn=admin,dc=example,dc=test");
              SetControlText(page, IDC_TGT_PASSWORD, L"s3cret");
              SetCheck(page, IDC_TGT_ALLOW_CLEAR, true);
              SetCheck(page, IDC_LDAP_IGNORE_CERT, true);
              // Unticking Include stores the account as not included, checked at the end.
              SetCheck(page, IDC_TGT_INCLUDE, false);
              SaveScreenshot(L"ldap-account");
              // OK now passes every check; the sheet closes and EditProperties returns true.
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"LDAP Account Properties");
    // The order follows the steps above: duplicate name, blank name, blank server, port 0.
    EXPECT_EQ(refusals, (std::vector<std::wstring>{L"This account already exists",
                                                   L"Invalid account name. This field cannot be blank.",
                                                   L"Invalid server name. This field cannot be blank.",
                                                   L"Invalid server port. The port number cannot be 0."}));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(account.GetLiteralName(), L"Directory");
    EXPECT_EQ(account.GetServer(), L"ldap2.example.test");
    EXPECT_EQ(account.GetPort(), 636u);
    EXPECT_EQ(account.GetAttribute(), L"ipHostNumber");
    EXPECT_EQ(account.GetLogin(), L"cn=admin,dc=example,dc=test");
    EXPECT_EQ(account.GetPassword(), L"s3cret");
    EXPECT_TRUE(account.GetSecurity().ldaps);
    EXPECT_TRUE(account.GetSecurity().allowClearText);
    EXPECT_TRUE(account.GetSecurity().ignoreInvalidCert);
    EXPECT_FALSE(account.IsIncluded());
}

TEST_F(LdapFtpSheetsTest, LdapAccountAndEntryCancelChangesNothing)
{
    CLdapAccount& account = AddLdapAccount(L"dir", L"ldap.example.test");
    CEntry& entry = AddEntry(account, L"Home", L"cn=home,dc=example,dc=test");
    // Starting at true shows that Cancel really makes EditProperties return false.
    bool confirmed = true;
    Drive([&] { confirmed = account.EditProperties(0); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_TGT_NAME);
              ASSERT_TRUE(page);
              SetControlText(page, IDC_TGT_NAME, L"Other");
              SetControlText(page, IDC_TGT_SERVER, L"other.example.test");
              SetCheck(page, IDC_TGT_ALLOW_CLEAR, true);
              // Cancel discards every edit, so name, server and the clear-text flag keep their
              // stored values.
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(account.GetLiteralName(), L"dir");
    EXPECT_EQ(account.GetServer(), L"ldap.example.test");
    EXPECT_FALSE(account.GetSecurity().allowClearText);

    confirmed = true;
    // The same check for the entry sheet, whose DN edit must also be dropped.
    Drive([&] { confirmed = entry.EditProperties(0); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_ENTRY_DN);
              ASSERT_TRUE(page);
              SetControlText(page, IDC_ENTRY_DN, L"cn=other");
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(entry.GetDistinguishedName(), L"cn=home,dc=example,dc=test");
}

TEST_F(LdapFtpSheetsTest, EntrySheetRefusesABlankDnAndATakenNameAndStoresTheEntry)
{
    CLdapAccount& account = AddLdapAccount(L"dir", L"ldap.example.test");
    CEntry& entry = AddEntry(account, L"Home", L"cn=home,dc=example,dc=test");
    // A second entry under the same account makes the duplicate screen-name check reachable.
    AddEntry(account, L"Office", L"cn=office,dc=example,dc=test");
    bool confirmed = false;
    std::wstring caption;
    std::vector<std::wstring> refusals;
    Drive([&] { confirmed = entry.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              HWND page = WaitForPage(sheet, IDC_ENTRY_DN);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              EXPECT_EQ(ControlText(page, IDC_ITEM_SCREEN_NAME), L"Home");
              // "OFFICE" is refused against "Office", so entry names are also compared without
              // regard to case, within one account.
              SetControlText(page, IDC_ITEM_SCREEN_NAME, L"OFFICE");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_ITEM_SCREEN_NAME, L"");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_ITEM_SCREEN_NAME, L"Laptop");
              // A blank DN is refused even once the screen name is valid.
              SetControlText(page, IDC_ENTRY_DN, L"");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_ENTRY_DN, L"cn=laptop,dc=example,dc=test");
              SaveScreenshot(L"ldap-entry-general");
              // The connections page is the sheet's second.
              EXPECT_TRUE(WaitForWindow([&]() -> HWND {
                  // The page switch is re-sent on each poll until the current page no longer holds
                  // the DN box, that is, until the connections page is showing.
                  PropSheet_SetCurSel(sheet, nullptr, 1);
                  const HWND current = CurrentPage(sheet);
                  return current && !GetDlgItem(current, IDC_ENTRY_DN) ? current : nullptr;
              }));
              SaveScreenshot(L"ldap-entry-connections");
              // Pressing OK from the second page still saves the edits made on the first.
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"Directory Entry Properties");
    EXPECT_EQ(refusals, (std::vector<std::wstring>{L"This name already exists",
                                                   L"Invalid screen name. This field cannot be blank.",
                                                   L"Invalid distinghuished name. This field cannot be blank."}));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(entry.GetLiteralName(), L"Laptop");
    EXPECT_EQ(entry.GetDistinguishedName(), L"cn=laptop,dc=example,dc=test");
}

TEST_F(LdapFtpSheetsTest, EntryStatusAndLdapListInformation)
{
    CLdapAccount& account = AddLdapAccount(L"dir", L"ldap.example.test");
    CEntry& entry = AddEntry(account, L"Home", L"cn=home,dc=example,dc=test");
    std::wstring caption;
    std::vector<std::wstring> texts;
    Drive([&] { entry.ShowInformation(); },
          [&](HWND sheet, DWORD) {
              // The message control is the last to be filled, so waiting for it means the status
              // page is ready.
              const HWND page = WaitForPage(sheet, IDC_TSTATUS_MESSAGE);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              // Six fields are read in a fixed order; the indexes checked below rely on that
              // order.
              for (int id : {IDC_TSTATUS_NAME, IDC_TSTATUS_SERVER, IDC_TSTATUS_TARGET, IDC_TSTATUS_LAST_ADDRESS,
                             IDC_TSTATUS_TEXT, IDC_TSTATUS_MESSAGE})
                  texts.push_back(ControlText(page, id));
              SaveScreenshot(L"ldap-entry-status");
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_EQ(caption, L"Directory Entry Status");
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], L"Home");
    EXPECT_EQ(texts[1], L"ldap.example.test");
    EXPECT_EQ(texts[2], L"cn=home,dc=example,dc=test");
    // Nothing connects during the test, so no address is known and the status reads "Not
    // connected".
    EXPECT_EQ(texts[3], L"(unavailable)");
    EXPECT_EQ(texts[4], L"Not connected");
    // Only checked to be non-empty, since its wording is not fixed.
    EXPECT_FALSE(texts[5].empty());

    std::wstring count;
    // The list's own sheet. With one account holding one entry, its count reads 1.
    Drive([&] { ldap->ShowInformation(); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_INFO_COUNT);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              count = ControlText(page, IDC_INFO_COUNT);
              SaveScreenshot(L"ldap-list-info");
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_EQ(caption, L"LDAP Server Properties");
    EXPECT_EQ(count, L"1");
}

TEST_F(LdapFtpSheetsTest, LdapAssistantCreatesAServerWithAnEntryAndCancelLeavesNothing)
{
    // The cancelled pass runs first. Its check that nothing was added guarantees the second pass
    // starts with an empty list.
    for (const bool cancel : {true, false}) {
        int result = -1;
        std::wstring noAccount, noAttribute, noDn;
        Drive([&] { result = ldap->RunAssistant(); },
              [&](HWND sheet, DWORD uiThread) {
                  HWND page = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
                  ASSERT_TRUE(page);
                  EXPECT_EQ(WindowText(sheet), L"Account Assistant");
                  // Choosing an existing server while the list is empty shows a refusal, so the
                  // click is posted and the refusal answered.
                  PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WHAT_NEW_ZONE, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_WHAT_NEW_ZONE)));
                  noAccount = Refusal(uiThread);
                  // After the refusal the radio falls back to a new server.
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_WHAT_NEW_SERVER), BST_CHECKED);
                  // Screenshots are taken only on the completing pass, so each file is written
                  // once per run.
                  if (!cancel)
                      SaveScreenshot(L"ldap-wizard-what");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_LDAP_ATTRIBUTE);
                  ASSERT_TRUE(page);
                  // A new server starts on port 389 with the "add an item" box ticked, which leads
                  // to the entry page.
                  EXPECT_EQ(ControlText(page, IDC_TGT_PORT), L"389");
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_TGT_WANT_ITEM), BST_CHECKED);
                  SetControlText(page, IDC_TGT_NAME, L"Directory");
                  SetControlText(page, IDC_TGT_SERVER, L"127.0.0.1");
                  // Name and server are filled but the attribute is blank, so Next is refused for
                  // the attribute alone.
                  noAttribute = RefusalOf(sheet, uiThread, PSBTN_NEXT);
                  SetControlText(page, IDC_LDAP_ATTRIBUTE, L"description");
                  SetControlText(page, IDC_TGT_LOGIN, L"cn=admin,dc=example,dc=test");
                  SetControlText(page, IDC_TGT_PASSWORD, L"s3cret");
                  if (!cancel)
                      SaveScreenshot(L"ldap-wizard-server");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_ENTRY_DN);
                  ASSERT_TRUE(page);
                  SetControlText(page, IDC_ITEM_SCREEN_NAME, L"Home");
                  // The entry needs a DN as well as a name before Next is accepted.
                  noDn = RefusalOf(sheet, uiThread, PSBTN_NEXT);
                  SetControlText(page, IDC_ENTRY_DN, L"cn=home,dc=example,dc=test");
                  if (!cancel)
                      SaveScreenshot(L"ldap-wizard-entry");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_CREATE_SUMMARY);
                  ASSERT_TRUE(page);
                  // The confirmation page lists the entry's DN before anything is created.
                  EXPECT_TRUE(SummaryShows(page, L"cn=home,dc=example,dc=test"));
                  if (!cancel)
                      SaveScreenshot(L"ldap-wizard-confirm");
                  // Cancel on the last page discards the server and the entry; Next finishes the
                  // assistant and creates both.
                  PressSheetButton(sheet, cancel ? PSBTN_CANCEL : PSBTN_NEXT);
              });
        EXPECT_EQ(noAccount, L"Please create an account first.");
        EXPECT_EQ(noAttribute, L"Invalid attribute. This field cannot be blank.");
        EXPECT_EQ(noDn, L"Invalid distinghuished name. This field cannot be blank.");
        if (cancel) {
            // A cancelled run leaves the LDAP list empty.
            EXPECT_EQ(result, 2);
            EXPECT_EQ(ldap->GetChildCount(), 0u);
            continue;
        }
        EXPECT_EQ(result, 12325);
        ASSERT_EQ(ldap->GetChildCount(), 1u);
        // A completed run adds one account with the typed values and the default port, holding
        // exactly one entry.
        const auto* account = dynamic_cast<const CLdapAccount*>(ldap->GetChild(0));
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->GetLiteralName(), L"Directory");
        EXPECT_EQ(account->GetServer(), L"127.0.0.1");
        EXPECT_EQ(account->GetPort(), 389u);
        EXPECT_EQ(account->GetAttribute(), L"description");
        EXPECT_EQ(account->GetLogin(), L"cn=admin,dc=example,dc=test");
        EXPECT_EQ(account->GetPassword(), L"s3cret");
        ASSERT_EQ(account->GetChildCount(), 1u);
        const auto* entry = dynamic_cast<const CEntry*>(account->GetChild(0));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetLiteralName(), L"Home");
        EXPECT_EQ(entry->GetDistinguishedName(), L"cn=home,dc=example,dc=test");
    }
}

TEST_F(LdapFtpSheetsTest, LdapAssistantAddsAnEntryToAnExistingServerOrAServerAlone)
{
    CLdapAccount& existing = AddLdapAccount(L"dir", L"ldap.example.test");
    AddEntry(existing, L"Home", L"cn=home");
    int result = -1;
    std::wstring taken;
    Drive([&] { result = ldap->RunAssistant(); },
          [&](HWND sheet, DWORD uiThread) {
              HWND page = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
              ASSERT_TRUE(page);
              // With an account present, choosing it shows no refusal, so the click is sent; the
              // account box is filled before SendMessageW returns.
              CheckRadioButton(page, IDC_WHAT_NEW_SERVER, IDC_WHAT_NEW_ZONE, IDC_WHAT_NEW_ZONE);
              SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WHAT_NEW_ZONE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_WHAT_NEW_ZONE)));
              // The only existing account is offered by its name.
              EXPECT_EQ(ControlText(page, IDC_WHAT_SERVER_ACCOUNT), L"dir");
              PressSheetButton(sheet, PSBTN_NEXT);
              page = WaitForPage(sheet, IDC_ENTRY_DN);
              ASSERT_TRUE(page);
              // "home" clashes with the existing "Home" under the same account and is refused on
              // Next.
              SetControlText(page, IDC_ITEM_SCREEN_NAME, L"home");
              SetControlText(page, IDC_ENTRY_DN, L"cn=laptop");
              taken = RefusalOf(sheet, uiThread, PSBTN_NEXT);
              SetControlText(page, IDC_ITEM_SCREEN_NAME, L"Laptop");
              PressSheetButton(sheet, PSBTN_NEXT);
              page = WaitForPage(sheet, IDC_CREATE_SUMMARY);
              ASSERT_TRUE(page);
              EXPECT_TRUE(SummaryShows(page, L"cn=laptop"));
              PressSheetButton(sheet, PSBTN_NEXT);
          });
    EXPECT_EQ(taken, L"This name already exists");
    EXPECT_EQ(result, 12325);
    // No new account is made; the entry joins the existing one as its second child.
    ASSERT_EQ(ldap->GetChildCount(), 1u);
    ASSERT_EQ(existing.GetChildCount(), 2u);
    EXPECT_EQ(existing.GetChild(1)->GetLiteralName(), L"Laptop");

    // A server alone: the entry box unticked skips the entry page.
    Drive([&] { result = ldap->RunAssistant(); },
          [&](HWND sheet, DWORD) {
              ASSERT_TRUE(WaitForPage(sheet, IDC_WHAT_NEW_SERVER));
              // The default choice is a new server, so Next needs no click on that page.
              PressSheetButton(sheet, PSBTN_NEXT);
              const HWND page = WaitForPage(sheet, IDC_LDAP_ATTRIBUTE);
              ASSERT_TRUE(page);
              SetControlText(page, IDC_TGT_NAME, L"Second");
              SetControlText(page, IDC_TGT_SERVER, L"ldap2.example.test");
              SetControlText(page, IDC_LDAP_ATTRIBUTE, L"description");
              // Unticking "add an item" makes Next skip the entry page and go straight to the
              // summary.
              SetCheck(page, IDC_TGT_WANT_ITEM, false);
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
              PressSheetButton(sheet, PSBTN_NEXT);
          });
    EXPECT_EQ(result, 12325);
    ASSERT_EQ(ldap->GetChildCount(), 2u);
    EXPECT_EQ(ldap->GetChild(1)->GetLiteralName(), L"Second");
    // The second account has no children, since no entry page was shown.
    EXPECT_EQ(ldap->GetChild(1)->GetChildCount(), 0u);
}

TEST_F(LdapFtpSheetsTest, FtpAccountSheetAsksForCredentialsOnlyWithAuthentication)
{
    CFtpAccount& account = AddFtpAccount(L"web", L"ftp.example.test");
    bool confirmed = false;
    std::wstring caption;
    std::vector<std::wstring> refusals;
    Drive([&] { confirmed = account.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_FTP_AUTH);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              // A new FTP account shows port 21 and passive mode ticked.
              EXPECT_EQ(ControlText(page, IDC_TGT_PORT), L"21");
              EXPECT_EQ(IsDlgButtonChecked(page, IDC_FTP_PASSIVE), BST_CHECKED);
              // No login stored: no authentication.
              EXPECT_EQ(IsDlgButtonChecked(page, IDC_FTP_AUTH), BST_UNCHECKED);
              // Login, password and clear-text options stay disabled until authentication is
              // ticked.
              EXPECT_FALSE(Enabled(page, IDC_TGT_LOGIN));
              EXPECT_FALSE(Enabled(page, IDC_TGT_PASSWORD));
              EXPECT_FALSE(Enabled(page, IDC_TGT_ALLOW_CLEAR));
              SetCheck(page, IDC_FTP_AUTH, true);
              EXPECT_TRUE(Enabled(page, IDC_TGT_LOGIN));
              // With authentication ticked, OK refuses the blank login first.
              refusals.push_back(RefusalOf(sheet, uiThread));
              // A line break would end the FTP command and start another.
              SetControlText(page, IDC_TGT_LOGIN, L"user\r\nDELE index.html");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_TGT_LOGIN, L"user");
              // With a valid login, OK now fails on the blank password.
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_TGT_PASSWORD, L"pw");
              SetControlText(page, IDC_TGT_PORT, L"2121");
              // Defaults resets the port to 21; the custom port is then typed again so the stored
              // port is 2121.
              Click(page, IDC_TGT_DEFAULTS);
              EXPECT_EQ(ControlText(page, IDC_TGT_PORT), L"21");
              SetControlText(page, IDC_TGT_PORT, L"2121");
              // Unticking passive mode stores the account as active, checked below.
              SetCheck(page, IDC_FTP_PASSIVE, false);
              SetCheck(page, IDC_TGT_ALLOW_CLEAR, true);
              SaveScreenshot(L"ftp-account");
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"FTP Account Properties");
    EXPECT_EQ(refusals, (std::vector<std::wstring>{L"Invalid login. This field cannot be blank.",
                                                   L"This field cannot contain line breaks or other control characters.",
                                                   L"Invalid password. This field cannot be blank."}));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(account.GetPort(), 2121u);
    EXPECT_FALSE(account.IsPassive());
    EXPECT_EQ(account.GetLogin(), L"user");
    EXPECT_EQ(account.GetPassword(), L"pw");
    EXPECT_TRUE(account.IsClearTextAllowed());

    // Unticking authentication empties the credentials; Cancel first
    // keeps them.
    for (const bool cancel : {true, false}) {
        // Each pass reopens the sheet on the values stored by the first part.
        Drive([&] { confirmed = account.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  const HWND page = WaitForPage(sheet, IDC_FTP_AUTH);
                  ASSERT_TRUE(page);
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_FTP_AUTH), BST_CHECKED);
                  EXPECT_EQ(ControlText(page, IDC_TGT_LOGIN), L"user");
                  SetCheck(page, IDC_FTP_AUTH, false);
                  // Unticking authentication empties both boxes on screen at once and disables
                  // them.
                  EXPECT_EQ(ControlText(page, IDC_TGT_LOGIN), L"");
                  EXPECT_EQ(ControlText(page, IDC_TGT_PASSWORD), L"");
                  EXPECT_FALSE(Enabled(page, IDC_TGT_LOGIN));
                  PressSheetButton(sheet, cancel ? PSBTN_CANCEL : PSBTN_OK);
              });
        EXPECT_EQ(confirmed, !cancel);
        // Cancel keeps the stored credentials; OK stores them empty.
        EXPECT_EQ(account.GetLogin(), cancel ? L"user" : L"");
        EXPECT_EQ(account.GetPassword(), cancel ? L"pw" : L"");
        // After OK the clear-text flag also ends false, though the test never unticked it.
        EXPECT_EQ(account.IsClearTextAllowed(), cancel);
    }
}

TEST_F(LdapFtpSheetsTest, FtpFileSheetRefusesBadNamesAndKeepsTheTemplatesChosen)
{
    TemplateFolder folder;
    const std::wstring online = folder.Make(L"ip.htm");
    CFtpAccount& account = AddFtpAccount(L"web", L"ftp.example.test");
    // A second file named Other makes the duplicate-name check reachable.
    CFtpFile& file = AddFile(account, L"Home page", L"www/ip.htm");
    AddFile(account, L"Other", L"other.txt");
    bool confirmed = false;
    std::wstring caption;
    std::vector<std::wstring> refusals;
    Drive([&] { confirmed = file.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_FILE_NAME);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              EXPECT_EQ(ControlText(page, IDC_FILE_NAME), L"www/ip.htm");
              // A file without templates opens with the custom box unticked and Configure
              // disabled.
              EXPECT_EQ(IsDlgButtonChecked(page, IDC_FILE_CUSTOM), BST_UNCHECKED);
              EXPECT_FALSE(Enabled(page, IDC_FILE_CONFIGURE));
              // "other" is refused against "Other" under the same account.
              SetControlText(page, IDC_ITEM_SCREEN_NAME, L"other");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_ITEM_SCREEN_NAME, L"Status page");
              SetControlText(page, IDC_FILE_NAME, L"");
              refusals.push_back(RefusalOf(sheet, uiThread));
              // A line break in the remote file name is refused, as it was for the FTP login.
              SetControlText(page, IDC_FILE_NAME, L"ip.htm\r\nDELE index.html");
              refusals.push_back(RefusalOf(sheet, uiThread));
              SetControlText(page, IDC_FILE_NAME, L"www/status.htm");

              // The templates come from the template files dialog.
              SetCheck(page, IDC_FILE_CUSTOM, true);
              EXPECT_TRUE(Enabled(page, IDC_FILE_CONFIGURE));
              // Configure opens the modal template dialog, so the click is posted.
              PostClick(page, IDC_FILE_CONFIGURE);
              const HWND dialog = WaitForWindow([&]() -> HWND {
                  // The dialog is told apart from the sheet and from message boxes by its online
                  // template box.
                  const HWND found = FindThreadWindow(uiThread, L"#32770", sheet);
                  return found && GetDlgItem(found, IDC_TEMPLATE_ONLINE) ? found : nullptr;
              });
              ASSERT_NE(dialog, nullptr);
              // Only the online path is set. "Same file" stays ticked, so no offline template is
              // stored.
              SetControlText(dialog, IDC_TEMPLATE_ONLINE, online);
              PostClick(dialog, IDOK);
              // The page handle only ends the wait once the dialog is gone, before the screenshot
              // is taken.
              WaitForWindow([&]() -> HWND { return IsWindow(dialog) ? nullptr : page; });
              SaveScreenshot(L"ftp-file-general");
              // The connections page is index 1; the wait below ends when the file-name box is no
              // longer showing.
              PropSheet_SetCurSel(sheet, nullptr, 1);
              WaitForWindow([&]() -> HWND {
                  const HWND current = CurrentPage(sheet);
                  return current && !GetDlgItem(current, IDC_FILE_NAME) ? current : nullptr;
              });
              SaveScreenshot(L"ftp-file-connections");
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"FTP File Properties");
    EXPECT_EQ(refusals, (std::vector<std::wstring>{L"This name already exists",
                                                   L"Invalid file name. This field cannot be blank.",
                                                   L"This field cannot contain line breaks or other control characters."}));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(file.GetLiteralName(), L"Status page");
    EXPECT_EQ(file.GetFileName(), L"www/status.htm");
    // The path chosen in the template dialog is saved with the file on OK.
    EXPECT_EQ(file.GetOnlineTemplate(), online);
    EXPECT_EQ(file.GetOfflineTemplate(), L"");

    // Unticking the box drops both templates; Cancel keeps them.
    file.SetOfflineTemplate(online);
    for (const bool cancel : {true, false}) {
        Drive([&] { confirmed = file.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  const HWND page = WaitForPage(sheet, IDC_FILE_NAME);
                  ASSERT_TRUE(page);
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_FILE_CUSTOM), BST_CHECKED);
                  SetCheck(page, IDC_FILE_CUSTOM, false);
                  // The file name is changed in both passes, showing that Cancel keeps it and OK
                  // stores it.
                  SetControlText(page, IDC_FILE_NAME, L"changed.txt");
                  PressSheetButton(sheet, cancel ? PSBTN_CANCEL : PSBTN_OK);
              });
        EXPECT_EQ(confirmed, !cancel);
        EXPECT_EQ(file.GetFileName(), cancel ? L"www/status.htm" : L"changed.txt");
        // Cancel keeps both templates; OK clears both.
        EXPECT_EQ(file.GetOnlineTemplate(), cancel ? online : L"");
        EXPECT_EQ(file.GetOfflineTemplate(), cancel ? online : L"");
    }
}

TEST_F(LdapFtpSheetsTest, FtpFileStatusShowsTheServerWithItsPortAndFtpListInformation)
{
    CFtpAccount& account = AddFtpAccount(L"web", L"ftp.example.test");
    // A non-default port shows whether the status page names the server together with its port.
    account.SetPort(2121);
    CFtpFile& file = AddFile(account, L"Home page", L"www/ip.htm");
    std::wstring caption;
    std::vector<std::wstring> texts;
    Drive([&] { file.ShowInformation(); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_TSTATUS_MESSAGE);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              // Only five fields are read here; the message is not compared.
              for (int id : {IDC_TSTATUS_NAME, IDC_TSTATUS_SERVER, IDC_TSTATUS_TARGET, IDC_TSTATUS_LAST_ADDRESS,
                             IDC_TSTATUS_TEXT})
                  texts.push_back(ControlText(page, id));
              SaveScreenshot(L"ftp-file-status");
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_EQ(caption, L"FTP File Status");
    // The server appears as an ftp URL that includes the port, 2121.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Home page", L"ftp://ftp.example.test:2121", L"www/ip.htm",
                                                L"(unavailable)", L"Not connected"}));

    std::wstring count;
    // The FTP list's own sheet, with one account holding one file.
    Drive([&] { ftp->ShowInformation(); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_INFO_COUNT);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              count = ControlText(page, IDC_INFO_COUNT);
              SaveScreenshot(L"ftp-list-info");
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_EQ(caption, L"FTP Server Properties");
    EXPECT_EQ(count, L"1");
}

TEST_F(LdapFtpSheetsTest, FtpAssistantCreatesAPassiveServerWithAFileAndCancelLeavesNothing)
{
    for (const bool cancel : {true, false}) {
        int result = -1;
        std::wstring noAccount, noFileName;
        Drive([&] { result = ftp->RunAssistant(); },
              [&](HWND sheet, DWORD uiThread) {
                  HWND page = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
                  ASSERT_TRUE(page);
                  // No server yet: choosing an existing one falls back to a new one.
                  PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WHAT_NEW_ZONE, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_WHAT_NEW_ZONE)));
                  noAccount = Refusal(uiThread);
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_WHAT_NEW_SERVER), BST_CHECKED);
                  if (!cancel)
                      SaveScreenshot(L"ftp-wizard-what");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_FTP_PASSIVE);
                  ASSERT_TRUE(page);
                  // A new server in the assistant starts on port 21, passive, without
                  // authentication.
                  EXPECT_EQ(ControlText(page, IDC_TGT_PORT), L"21");
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_FTP_PASSIVE), BST_CHECKED);
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_FTP_AUTH), BST_UNCHECKED);
                  SetControlText(page, IDC_TGT_NAME, L"Web space");
                  SetControlText(page, IDC_TGT_SERVER, L"127.0.0.1");
                  // Authentication is ticked before typing, which enables the login and password
                  // boxes.
                  SetCheck(page, IDC_FTP_AUTH, true);
                  SetControlText(page, IDC_TGT_LOGIN, L"user");
                  SetControlText(page, IDC_TGT_PASSWORD, L"pw");
                  if (!cancel)
                      SaveScreenshot(L"ftp-wizard-server");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_FILE_NAME);
                  ASSERT_TRUE(page);
                  // Configure is disabled on the file page of a new file.
                  EXPECT_FALSE(Enabled(page, IDC_FILE_CONFIGURE));
                  SetControlText(page, IDC_ITEM_SCREEN_NAME, L"Address");
                  // A screen name alone is not enough: Next is refused for the blank file name.
                  noFileName = RefusalOf(sheet, uiThread, PSBTN_NEXT);
                  SetControlText(page, IDC_FILE_NAME, L"ip.txt");
                  if (!cancel)
                      SaveScreenshot(L"ftp-wizard-file");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_CREATE_SUMMARY);
                  ASSERT_TRUE(page);
                  // The summary names the file before anything is created.
                  EXPECT_TRUE(SummaryShows(page, L"ip.txt"));
                  if (!cancel)
                      SaveScreenshot(L"ftp-wizard-confirm");
                  // Cancel on the confirmation page creates nothing; Next creates the server and
                  // its file.
                  PressSheetButton(sheet, cancel ? PSBTN_CANCEL : PSBTN_NEXT);
              });
        EXPECT_EQ(noAccount, L"Please create an account first.");
        EXPECT_EQ(noFileName, L"Invalid file name. This field cannot be blank.");
        if (cancel) {
            // A cancelled run leaves the FTP list empty.
            EXPECT_EQ(result, 2);
            EXPECT_EQ(ftp->GetChildCount(), 0u);
            continue;
        }
        EXPECT_EQ(result, 12325);
        ASSERT_EQ(ftp->GetChildCount(), 1u);
        // The new account keeps the default port and passive mode, with the typed credentials and
        // one file without an online template.
        const auto* account = dynamic_cast<const CFtpAccount*>(ftp->GetChild(0));
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->GetLiteralName(), L"Web space");
        EXPECT_EQ(account->GetServer(), L"127.0.0.1");
        EXPECT_EQ(account->GetPort(), 21u);
        EXPECT_TRUE(account->IsPassive());
        EXPECT_EQ(account->GetLogin(), L"user");
        EXPECT_EQ(account->GetPassword(), L"pw");
        ASSERT_EQ(account->GetChildCount(), 1u);
        const auto* file = dynamic_cast<const CFtpFile*>(account->GetChild(0));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetLiteralName(), L"Address");
        EXPECT_EQ(file->GetFileName(), L"ip.txt");
        EXPECT_EQ(file->GetOnlineTemplate(), L"");
    }
}

TEST_F(LdapFtpSheetsTest, GermanSheetsAndAssistantPages)
{
    CGermanResources german;
    if (!german.IsLoaded())
        GTEST_SKIP() << "no German resource library";
    CLdapAccount& directory = AddLdapAccount(L"Verzeichnis", L"ldap.example.test");
    CEntry& entry = AddEntry(directory, L"Zuhause", L"cn=home,dc=example,dc=test");
    CFtpAccount& web = AddFtpAccount(L"Webspace", L"ftp.example.test");
    // A stored login opens the FTP account sheet with authentication ticked, so its German
    // screenshot shows the credentials.
    web.SetLogin(L"user");
    web.SetPassword(L"pw");
    CFtpFile& file = AddFile(web, L"Adresse", L"www/ip.txt");

    std::vector<std::wstring> captions;
    // Each sheet's pages, one screenshot each; the sheet is cancelled.
    const auto shoot = [&](const std::function<void()>& open, const std::vector<std::pair<int, std::wstring>>& pages) {
        Drive(open, [&](HWND sheet, DWORD) {
            captions.push_back(WindowText(sheet));
            for (size_t n = 0; n < pages.size(); ++n) {
                if (n > 0)
                    PropSheet_SetCurSel(sheet, nullptr, static_cast<int>(n));
                EXPECT_TRUE(WaitForWindow([&]() -> HWND {
                    const HWND page = CurrentPage(sheet);
                    // A non-zero id requires the current page to hold that control. A zero id only
                    // requires a visible current page with no control of that id.
                    const bool general = pages[n].first != 0;
                    return page && IsWindowVisible(page) && (GetDlgItem(page, pages[n].first) != nullptr) == general
                               ? page
                               : nullptr;
                }));
                // The page has been found; let it finish painting.
                Sleep(300);
                // The German screenshots reuse the English names with a -de suffix.
                SaveScreenshot(pages[n].second + L"-de");
            }
            // Cancel leaves the items as they were, so later sheets open on the same values.
            PressSheetButton(sheet, PSBTN_CANCEL);
        });
    };
    // The six calls run in the order of the captions expected below.
    shoot([&] { directory.EditProperties(0); }, {{IDC_LDAP_ATTRIBUTE, L"ldap-account"}});
    shoot([&] { entry.EditProperties(0); }, {{IDC_ENTRY_DN, L"ldap-entry-general"}, {0, L"ldap-entry-connections"}});
    shoot([&] { entry.ShowInformation(); }, {{IDC_TSTATUS_MESSAGE, L"ldap-entry-status"}});
    shoot([&] { web.EditProperties(0); }, {{IDC_FTP_AUTH, L"ftp-account"}});
    shoot([&] { file.EditProperties(0); }, {{IDC_FILE_NAME, L"ftp-file-general"}, {0, L"ftp-file-connections"}});
    shoot([&] { file.ShowInformation(); }, {{IDC_TSTATUS_MESSAGE, L"ftp-file-status"}});
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Eigenschaften des LDAP-Kontos",
                                                   L"Eigenschaften des Verzeichniseintrags",
                                                   L"Status des Verzeichniseintrags", L"Eigenschaften des FTP-Kontos",
                                                   L"Eigenschaften der FTP-Datei", L"Status der FTP-Datei"}));

    // The assistants' pages, new server and item, then cancelled.
    struct Step {
        // The control that marks the page, its screenshot name and an optional function that fills
        // the page before the shot.
        int controlId;
        std::wstring screenshot;
        std::function<void(HWND page)> fill;
    };
    const auto walk = [&](CItem& list, const std::vector<Step>& steps) {
        Drive([&] { list.RunAssistant(); },
              [&](HWND sheet, DWORD) {
                  for (const Step& step : steps) {
                      const HWND page = WaitForPage(sheet, step.controlId);
                      // Screenshot names are ASCII, so copying the characters one by one into a
                      // std::string gives a readable failure message.
                      ASSERT_TRUE(page) << std::string(step.screenshot.begin(), step.screenshot.end());
                      if (step.fill)
                          step.fill(page);
                      // Only the confirmation page checks its summary, and it is cancelled instead
                      // of finished.
                      if (step.controlId == IDC_CREATE_SUMMARY)
                          EXPECT_TRUE(SummaryShows(page, L"127.0.0.1"));
                      SaveScreenshot(step.screenshot + L"-de");
                      PressSheetButton(sheet, step.controlId == IDC_CREATE_SUMMARY ? PSBTN_CANCEL : PSBTN_NEXT);
                  }
              });
    };
    // The first page keeps its default choice of a new server, even though an account already
    // exists.
    walk(*ldap, {{IDC_WHAT_NEW_SERVER, L"ldap-wizard-what", {}},
                 {IDC_LDAP_ATTRIBUTE, L"ldap-wizard-server",
                  [](HWND page) {
                      SetControlText(page, IDC_TGT_NAME, L"Zweiter");
                      SetControlText(page, IDC_TGT_SERVER, L"127.0.0.1");
                      SetControlText(page, IDC_LDAP_ATTRIBUTE, L"description");
                  }},
                 {IDC_ENTRY_DN, L"ldap-wizard-entry",
                  [](HWND page) {
                      SetControlText(page, IDC_ITEM_SCREEN_NAME, L"Laptop");
                      SetControlText(page, IDC_ENTRY_DN, L"cn=laptop,dc=example,dc=test");
                  }},
                 {IDC_CREATE_SUMMARY, L"ldap-wizard-confirm", {}}});
    // Same walk for FTP: authentication is ticked before the credentials are typed.
    walk(*ftp, {{IDC_WHAT_NEW_SERVER, L"ftp-wizard-what", {}},
                {IDC_FTP_PASSIVE, L"ftp-wizard-server",
                 [](HWND page) {
                     SetControlText(page, IDC_TGT_NAME, L"Zweiter");
                     SetControlText(page, IDC_TGT_SERVER, L"127.0.0.1");
                     SetCheck(page, IDC_FTP_AUTH, true);
                     SetControlText(page, IDC_TGT_LOGIN, L"user");
                     SetControlText(page, IDC_TGT_PASSWORD, L"pw");
                 }},
                {IDC_FILE_NAME, L"ftp-wizard-file",
                 [](HWND page) {
                     SetControlText(page, IDC_ITEM_SCREEN_NAME, L"Adresse 2");
                     SetControlText(page, IDC_FILE_NAME, L"ip2.txt");
                 }},
                {IDC_CREATE_SUMMARY, L"ftp-wizard-confirm", {}}});
    // Both assistants were cancelled on their last page, so each list still holds only the account
    // added at the start.
    EXPECT_EQ(ldap->GetChildCount(), 1u);
    EXPECT_EQ(ftp->GetChildCount(), 1u);
}

TEST_F(LdapFtpSheetsTest, AccountAssistantRunsTheLdapAssistantForTheLdapServers)
{
    // The outer assistant is a sheet of its own, driven directly here instead of through an item.
    CAccountWizardSheet outer(*engine);
    INT_PTR result = 0;
    RunWhileModal([&] { result = outer.DoModal(nullptr); },
                  [&](DWORD uiThread) {
                      // The wait ends once the sheet has a window handle.
                      const HWND window = WaitForWindow([&] { return outer.GetHwnd(); });
                      // The first page is identified by its title control and left with Next.
                      ASSERT_TRUE(WaitForPage(window, CWizardPage::kBigTitleId));
                      PressSheetButton(window, PSBTN_NEXT);
                      HWND page = WaitForPage(window, IDC_SERVER_TYPE_LIST);
                      ASSERT_TRUE(page);
                      // The lists in the identity's order: DNS, dynamic DNS, FTP, LDAP, SMTP.
                      SendMessageW(GetDlgItem(page, IDC_SERVER_TYPE_LIST), LB_SETCURSEL, 3, 0);
                      PressSheetButton(window, PSBTN_NEXT);

                      // Next on the type page opens the LDAP assistant as a second sheet, found by
                      // its account-choice control.
                      const HWND inner = WaitForWindow([&] { return FindSheetShowing(uiThread, IDC_WHAT_SERVER_ACCOUNT); });
                      ASSERT_TRUE(inner);
                      // The inner sheet must be a different window from the outer one.
                      ASSERT_NE(inner, window);
                      // Next keeps the default choice of a new server.
                      PressSheetButton(inner, PSBTN_NEXT);
                      page = WaitForPage(inner, IDC_LDAP_ATTRIBUTE);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_TGT_NAME, L"Directory");
                      SetControlText(page, IDC_TGT_SERVER, L"127.0.0.1");
                      SetControlText(page, IDC_LDAP_ATTRIBUTE, L"description");
                      // Unticking "add an item" skips the entry page, so only the server is
                      // created.
                      SetCheck(page, IDC_TGT_WANT_ITEM, false);
                      PressSheetButton(inner, PSBTN_NEXT);
                      ASSERT_TRUE(WaitForPage(inner, IDC_CREATE_SUMMARY));
                      // Finishing the inner assistant returns control to the outer one.
                      PressSheetButton(inner, PSBTN_NEXT);

                      // Items created: the Account Assistant's completion page.
                      ASSERT_TRUE(WaitForPage(window, IDC_ANOTHER_ACCOUNT));
                      // A short pause lets the completion page settle before Finish is pressed.
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                      PressSheetButton(window, PSBTN_FINISH);
                  });
    EXPECT_EQ(result, 12325);
    // The only item created is the server account from the inner assistant.
    ASSERT_EQ(ldap->GetChildCount(), 1u);
    EXPECT_EQ(ldap->GetChild(0)->GetLiteralName(), L"Directory");
}
