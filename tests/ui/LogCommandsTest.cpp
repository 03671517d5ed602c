// The log commands on a log of the test's own: the comment dialog writes
// what the user typed, the export copies the file through the save dialog,
// the reset empties it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "app/QxLogFile.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/FileDialogDriver.h"
#include "ui/LogCommands.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode, so no newline translation touches the "\r\n" the tests look for.
// A missing file leaves the stream failed, and the result is then an empty string.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Treats the file's bytes as wide characters, two bytes each (wchar_t is two bytes on Windows). An
// odd last byte is dropped by the division. The two bytes at the start of the file stay as the
// first character, which does not disturb the find() calls.
std::wstring ReadLogText(const fs::path& path)
{
    const std::string bytes = ReadBytes(path);
    std::wstring text(bytes.size() / 2, L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// Each test gets its own log file in a temporary folder named after the process id, so test
// processes running at once never share a file. TearDown deletes the folder with everything in it.
class LogCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id makes the folder name differ between concurrent runs, for example
        // "qx-logcommands-4242".
        m_folder = fs::temp_directory_path() / (L"qx-logcommands-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(m_folder);
        m_path = m_folder / L"quorvex.log";
        // The log is pointed at the test's file and switched on before any command runs, so
        // whatever the commands write lands in m_path.
        m_log.SetFileName(m_path.wstring());
        m_log.SetEnabled(true);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_folder, ignored);
    }

    // Replaces the comment's text as typing does (the dialog hears of it).
    static void Type(HWND dialog, const wchar_t* text)
    {
        const HWND edit = GetDlgItem(dialog, IDC_COMMENT_TEXT);
        // Selecting from 0 to -1 selects all of the text, so the EM_REPLACESEL that follows
        // replaces the whole text instead of inserting at the caret. Its TRUE makes the change
        // undoable.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }

    // Runs the comment command; the driver sees the dialog and ends it.
    void RunCommentDialog(const std::function<void(HWND)>& drive)
    {
        // AddComment blocks in its modal dialog, so RunWhileModal runs it while the second
        // function works the dialog, given the UI thread's id. "#32770" is the window class of
        // standard dialogs, so the first window of that class on the thread is taken as the
        // comment dialog.
        ui_driver::RunWhileModal([&] { CLogCommands(nullptr, m_log).AddComment(); },
                                 [&](DWORD uiThread) {
                                     const HWND dialog = ui_driver::WaitForWindow(
                                         [&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                                     ASSERT_NE(dialog, nullptr);
                                     drive(dialog);
                                 });
    }

    CQxLogFile m_log;
    fs::path m_folder;
    fs::path m_path;
};

TEST_F(LogCommandsTest, CommentDialogStartsWithTheTimeAndWritesTheTextLiterally)
{
    // The time is read before the command runs, so the dialog's prefilled time can be no earlier
    // than this one.
    SYSTEMTIME before{};
    GetLocalTime(&before);
    std::wstring prefilled;
    // Starts true, so the check below fails if the driver never reaches the point where it reads
    // the OK button.
    bool okWhileEmpty = true;
    RunCommentDialog([&](HWND dialog) {
        prefilled = ui_driver::ControlText(dialog, IDC_COMMENT_TEXT);
        // Emptying the comment must disable OK; the state is read right after.
        Type(dialog, L"");
        okWhileEmpty = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        // The text holds "%" and "%s". A write that treated the comment as a format string would
        // change them, and the expectation below needs them written unchanged.
        Type(dialog, L"Router replaced: 100% %s fine");
        ui_driver::SaveScreenshot(L"comment_dialog");
        // Posted rather than sent, so OK is handled inside the dialog's own modal loop on the UI
        // thread, and RunWhileModal returns once AddComment does.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    // The time of the "%c" form, as the log's own lines show it (the
    // minute may have turned meanwhile).
    SYSTEMTIME after{};
    GetLocalTime(&after);
    EXPECT_TRUE(prefilled == CQxLogFile::FormatTime(before) || prefilled == CQxLogFile::FormatTime(after)) << testing::PrintToString(prefilled);
    // An empty comment must not be accepted: OK was disabled while the text was empty.
    EXPECT_FALSE(okWhileEmpty);
    const std::wstring log = ReadLogText(m_path);
    // Only this part of the line is checked: a space, the "[C]" mark, the text and CRLF. The time
    // before it is not compared.
    EXPECT_NE(log.find(L" [C] Router replaced: 100% %s fine\r\n"), std::wstring::npos) << testing::PrintToString(log);
}

TEST_F(LogCommandsTest, CancelledCommentWritesNothing)
{
    // Cancel is posted right away, without typing anything.
    RunCommentDialog([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    // Cancelling must not even create the file, because nothing in this test wrote to it before.
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(LogCommandsTest, ExportCopiesTheLogWhereTheUserSaid)
{
    // Two lines of different severity give the file content that the export must reproduce.
    ASSERT_TRUE(m_log.Write(CQxLogFile::Severity::Information, L"first line"));
    ASSERT_TRUE(m_log.Write(CQxLogFile::Severity::Error, L"second line"));
    const fs::path target = m_folder / L"exported.txt";
    std::wstring filter;
    ui_driver::RunWhileModal([&] { CLogCommands(nullptr, m_log).Export(); },
                             [&](DWORD uiThread) {
                                 const HWND dialog = ui_driver::WaitForWindow(
                                     [&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                                 ASSERT_NE(dialog, nullptr);
                                 // The dialog must be a file dialog before its filter is read and
                                 // the target name is typed into it.
                                 ASSERT_TRUE(file_dialog_driver::IsFileDialog(dialog));
                                 filter = file_dialog_driver::CurrentFilter(dialog);
                                 file_dialog_driver::Answer(dialog, target.wstring());
                             });
    // The filter shown is the display text of the log file entry.
    EXPECT_EQ(filter, L"Log Files (*.log)");
    ASSERT_TRUE(fs::exists(target));
    // The copy must match byte for byte, including the leading two bytes, so the export is a plain
    // copy of the file.
    EXPECT_EQ(ReadBytes(target), ReadBytes(m_path));
}

TEST_F(LogCommandsTest, ResetLeavesOnlyTheByteOrderMark)
{
    ASSERT_TRUE(m_log.Write(CQxLogFile::Severity::Information, L"a line to lose"));
    // More than two bytes shows that the write added a line, so the check after the reset cannot
    // pass on a file that was already empty.
    ASSERT_GT(fs::file_size(m_path), 2u);
    // Reset opens no dialog here, so it is called directly on this thread.
    CLogCommands(nullptr, m_log).Reset();
    // Only the two leading bytes of the file may remain.
    EXPECT_EQ(ReadBytes(m_path), std::string("\xFF\xFE"));
}


TEST_F(LogCommandsTest, GermanCommentDialog)
{
    // While german exists, the dialog's caption, its buttons and LoadResourceString come out in
    // German, as the expectations below require.
    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    std::wstring caption, cancel;
    RunCommentDialog([&](HWND dialog) {
        caption = ui_driver::WindowText(dialog);
        cancel = ui_driver::ControlText(dialog, IDCANCEL);
        Type(dialog, L"Router ausgetauscht, alles in Ordnung.");
        ui_driver::SaveScreenshot(L"comment_dialog_de");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(caption, L"Kommentare hinzuf\u00fcgen");
    EXPECT_EQ(cancel, L"Abbrechen");
    // The filter string is compared whole, its "|" separators and the doubled "|" at the end
    // included.
    EXPECT_EQ(LoadResourceString(IDS_CONFIGURATION_FILTER), L"Quorvex-Konfigurationsdatei (*.qcf)|*.qcf||");
}

}  // namespace
