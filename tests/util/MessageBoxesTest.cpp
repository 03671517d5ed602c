/*
 * Checks the message-box helpers: FormatText for printf-style wide strings, ShieldButtonFor for
 * the button that gets the elevation shield, ComposeErrorBox for adding error text and an icon
 * from an HRESULT, and MessageBoxFmt and MessageBoxError for real boxes. Real boxes block the
 * calling thread, so ShowAndPress starts a helper thread that finds the box among this thread's
 * windows, reads its caption, text and icon, and posts a button click. MessageBoxTest loads the
 * built program as a data file and makes it the resource module, so captions and string-table
 * texts come from the program's own resources. ShieldRecorder hooks this thread's window procedure
 * calls to count shield requests.
 */
#include "util/MessageBoxes.h"

#include "tests/util/BuiltProgram.h"
#include "core/resource.h"
#include "util/ErrorText.h"
#include "util/Resources.h"
#include "util/UniqueHandle.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(FormatText, WideStringsNumbersAndNarrowStrings)
{
    // %s takes a wide string, %hs a narrow one, and %d a number.
    EXPECT_EQ(FormatText(L"Delete %s (%d items, %hs)?", L"host.example.com", 3, "narrow"),
              L"Delete host.example.com (3 items, narrow)?");
    // %hu takes each argument as an unsigned short, which 7601 still fits.
    EXPECT_EQ(FormatText(L"%hu.%hu (Build %hu)", 6, 1, 7601), L"6.1 (Build 7601)");
    EXPECT_EQ(FormatText(L"100%%"), L"100%");
    EXPECT_EQ(FormatText(L""), L"");
}

TEST(FormatText, HasNoLengthLimit)
{
    // 5000 characters, longer than any small fixed buffer.
    std::wstring longText(5000, L'x');
    EXPECT_EQ(FormatText(L"[%s]", longText.c_str()), L"[" + longText + L"]");
}

TEST(ShieldButtonFor, TheFirstButtonOfTheBoxType)
{
    // The shield goes on the first button: OK, Yes or Retry; Abort/Retry/Ignore gets none, and
    // icon, default button and shield flags do not change the choice.
    const std::pair<UINT, int> cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNOCANCEL, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE, 0},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | kMbElevationShield, IDYES},
    };
    for (auto [style, button] : cases)
        EXPECT_EQ(ShieldButtonFor(style), button) << std::hex << style;
}

TEST(ComposeErrorBox, NegativeCodesAddTheErrorTextAndTheErrorIcon)
{
    // A negative code appends a blank line and its error text to the message, and adds the error
    // icon.
    MessageBoxContent failed = ComposeErrorBox(E_FAIL, L"Saving failed.", MB_OK);
    EXPECT_EQ(failed.text, L"Saving failed.\n\n" + GetErrorText(E_FAIL));
    EXPECT_EQ(failed.style, static_cast<UINT>(MB_OK | MB_ICONERROR));

    // A Win32 error shows its number in both forms.
    HRESULT denied = HresultFromWin32(ERROR_ACCESS_DENIED);
    MessageBoxContent wrapped = ComposeErrorBox(denied, L"Saving failed.", MB_YESNO);
    EXPECT_EQ(wrapped.text, L"Saving failed.\n\n" + GetErrorText(ERROR_ACCESS_DENIED) + L" (0x80070005)");
    EXPECT_EQ(wrapped.style, static_cast<UINT>(MB_YESNO | MB_ICONERROR));

    // With an empty message the box shows only the error text, with no blank lines before it.
    EXPECT_EQ(ComposeErrorBox(E_FAIL, L"", MB_OK).text, GetErrorText(E_FAIL));
}

TEST(ComposeErrorBox, OtherCodesChooseTheIconOnly)
{
    struct Case {
        HRESULT code;
        UINT style;
        UINT expectedStyle;
    };
    // Zero picks the information icon and a positive code the warning icon; an icon already in the
    // style is kept, even for a failure code.
    const Case cases[] = {
        {0, MB_OK, MB_OK | MB_ICONINFORMATION},
        {3, MB_OKCANCEL, MB_OKCANCEL | MB_ICONWARNING},
        {0, MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION},
        {E_FAIL, MB_ICONWARNING, MB_ICONWARNING},  // a given icon wins
    };
    for (const Case& c : cases) {
        MessageBoxContent content = ComposeErrorBox(c.code, L"Text", c.style);
        EXPECT_EQ(content.style, c.expectedStyle) << c.code;
        // Only non-negative codes leave the text as given, so the E_FAIL case checks the style
        // only.
        if (c.code >= 0) {
            EXPECT_EQ(content.text, L"Text");
        }
    }
}

// What a box on the test's thread showed, and the button pressed on it.
struct SeenBox {
    bool found = false;
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
};

BOOL CALLBACK FindIconStatic(HWND child, LPARAM found)
{
    // SS_TYPEMASK isolates the static control's type; returning FALSE stops the enumeration at the
    // first icon static.
    if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    // "#32770" is the dialog class that message boxes use; longer class names are cut to 15
    // characters and so never match.
    if (std::wstring(className) != L"#32770")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

// Shows a box through show() on this thread while a helper thread waits for
// it, reads it and presses button. Answers what show() answered.
template <typename Show>
int ShowAndPress(int button, SeenBox& seen, Show show)
{
    // Read here, because the helper must search the windows of this thread, not its own.
    DWORD threadId = ::GetCurrentThreadId();
    // The helper looks every 20 ms for up to 20 seconds, since show() blocks this thread in the
    // box's modal loop until a button is pressed.
    std::thread helper([&seen, threadId, button] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        HWND box = nullptr;
        while (!box && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&box));
        }
        // With no box found, seen.found stays false and the caller's assertion fails.
        if (!box)
            return;
        seen.found = true;
        seen.caption = WindowText(box);
        // The message text lies in the child control whose id is 0xFFFF.
        seen.text = WindowText(::GetDlgItem(box, 0xFFFF));
        HWND iconStatic = nullptr;
        ::EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&iconStatic));
        if (iconStatic)
            seen.icon = reinterpret_cast<HICON>(::SendMessageW(iconStatic, STM_GETICON, 0, 0));
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
    });
    int result = show();
    helper.join();
    return result;
}

// The program's own string table supplies the caption and the texts.
class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Loaded as a data file, so its resources can be read without running any of its code.
        m_program.reset(::LoadLibraryExW(BuiltProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(m_program) << "build Quorvex.exe first: " << ::GetLastError();
        SetResourceModule(m_program.get());
    }
    // Resetting to nullptr makes resources load from the running executable again.
    void TearDown() override { SetResourceModule(nullptr); }

    UniqueModule m_program;
};

TEST_F(MessageBoxTest, ShowsTheFormattedTextWithTheApplicationTitle)
{
    SeenBox seen;
    int result = ShowAndPress(IDNO, seen, [] {
        return MessageBoxFmt(nullptr, MB_YESNO | MB_ICONQUESTION, L"Delete %s?", L"host.example.com");
    });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(seen.caption, L"Quorvex");
    EXPECT_EQ(seen.text, L"Delete host.example.com?");
}

TEST_F(MessageBoxTest, TakesTheTextFromTheStringTable)
{
    SeenBox seen;
    // A numeric id is loaded from the string table and then used as the format.
    int result = ShowAndPress(IDOK, seen, [] { return MessageBoxFmt(nullptr, MB_OK, IDS_LOG_STARTING, L"1.2.3"); });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen.text, L"Quorvex 1.2.3 is starting up...");
}

TEST_F(MessageBoxTest, MinusOneShowsTheLastErrorWithTheErrorIcon)
{
    SeenBox seen;
    int result = ShowAndPress(IDCANCEL, seen, [] {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return MessageBoxError(nullptr, -1, MB_OKCANCEL, L"Cannot write %s.", L"a.ini");
    });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(seen.text, L"Cannot write a.ini.\n\n" + GetErrorText(ERROR_ACCESS_DENIED) + L" (0x80070005)");
    // LoadIconW with a null instance returns the shared system icon, so the handles compare equal.
    EXPECT_EQ(seen.icon, ::LoadIconW(nullptr, IDI_ERROR));
}

TEST_F(MessageBoxTest, SuccessCodeShowsTheInformationIcon)
{
    SeenBox seen;
    int result = ShowAndPress(IDOK, seen, [] { return MessageBoxError(nullptr, 0, MB_OK, IDS_LOG_SHUTTING_DOWN); });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen.text, L"Quorvex is shutting down...");
    EXPECT_EQ(seen.icon, ::LoadIconW(nullptr, IDI_INFORMATION));
}

// Records the elevation-shield requests sent on this thread.
class ShieldRecorder {
public:
    ShieldRecorder()
    {
        s_requests.clear();
        // The hook watches only this thread, where the box and its buttons are created, so every
        // BCM_SETSHIELD sent to them passes through Record.
        m_hook.reset(::SetWindowsHookExW(WH_CALLWNDPROC, Record, nullptr, ::GetCurrentThreadId()));
    }
    // Static because the hook procedure receives no context pointer; the constructor clears it.
    static std::vector<std::pair<int, LPARAM>> s_requests;  // control id, on/off

private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // For BCM_SETSHIELD, lParam is TRUE to show the shield and FALSE to remove it.
        if (code == HC_ACTION && message->message == BCM_SETSHIELD)
            s_requests.emplace_back(::GetDlgCtrlID(message->hwnd), message->lParam);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    UniqueHook m_hook;
};
std::vector<std::pair<int, LPARAM>> ShieldRecorder::s_requests;

TEST_F(MessageBoxTest, ShieldFlagPutsTheShieldOnTheFirstButtonOnce)
{
    ShieldRecorder recorder;
    SeenBox seen;
    int result = ShowAndPress(IDNO, seen, [] {
        return MessageBoxFmt(nullptr, MB_YESNO | MB_DEFBUTTON2 | kMbElevationShield, L"Restart elevated?");
    });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(result, IDNO);
    // Exactly one request, for the Yes button, even though MB_DEFBUTTON2 makes No the default.
    ASSERT_EQ(ShieldRecorder::s_requests.size(), 1u);
    EXPECT_EQ(ShieldRecorder::s_requests[0].first, IDYES);
    EXPECT_EQ(ShieldRecorder::s_requests[0].second, TRUE);

    // The request was for that box only.
    SeenBox next;
    // A box without the shield flag adds no request, so the flag affects only the box it was given
    // to.
    ShowAndPress(IDOK, next, [] { return MessageBoxFmt(nullptr, MB_OKCANCEL, L"Again"); });
    ASSERT_TRUE(next.found);
    EXPECT_EQ(ShieldRecorder::s_requests.size(), 1u);
}

TEST(Resources, LoadsFromTheChosenModule)
{
    UniqueModule program(::LoadLibraryExW(BuiltProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(program);
    SetResourceModule(program.get());
    EXPECT_EQ(LoadResourceString(IDS_APP_TITLE), L"Quorvex");
    // An id with no entry in the string table yields an empty string.
    EXPECT_EQ(LoadResourceString(1), L"");
    SetResourceModule(nullptr);
    // Passing nullptr makes the running executable the resource module again.
    EXPECT_EQ(GetResourceModule(), ::GetModuleHandleW(nullptr));
}

}  // namespace
