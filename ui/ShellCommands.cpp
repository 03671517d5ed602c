/*
 * Hands work to the shell and to other programs: opening files and the home page through
 * ShellExecute, composing a feedback or bug-report mail, and opening the compiled help. Mail goes
 * through MAPI when it is available and otherwise becomes a mailto address for the shell to open.
 * The mail body carries the OS name, the kernel's version numbers and the browser's file version,
 * and each is empty when it cannot be read. OpenTextFile is the only command that returns whether
 * it succeeded.
 */
#include "ui/ShellCommands.h"

#include <htmlhelp.h>
#include <shellapi.h>

#include "app/Quorvex.h"
#include "ui/ShellRules.h"
#include "ui/UiResources.h"
#include "util/Folders.h"
#include "util/FormatText.h"
#include "util/MapiMail.h"
#include "util/MessageBoxes.h"
#include "util/Module.h"
#include "util/OsName.h"
#include "util/Resources.h"
#include "util/UniqueHandle.h"
#include "util/VersionInfo.h"

namespace {

constexpr wchar_t kHomePage[] = L"https://www.brenmoor.example/quorvex/";
constexpr wchar_t kSupportAddress[] = L"support@brenmoor.example";
constexpr wchar_t kFeedbackSubject[] = L"Quorvex: feedback [%s]";

bool ShellOpen(const std::wstring& file, const wchar_t* parameters = nullptr)
{
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), parameters, nullptr, SW_SHOWNORMAL));
    // ShellExecute returns a value above 32 on success and an error code of 32 or less on failure.
    return result > 32;
}

std::wstring ReadDefaultValue(const std::wstring& subKey)
{
    wchar_t text[MAX_PATH * 2] = {};
    // The size is in bytes. One wchar_t is held back, so the zero-filled buffer stays terminated
    // even when the value fills the rest.
    DWORD size = sizeof text - sizeof(wchar_t);
    // RRF_NOEXPAND returns REG_EXPAND_SZ text unexpanded, so the caller expands it. A missing key,
    // a value that is too long, or any other failure gives an empty string.
    if (RegGetValueW(HKEY_CLASSES_ROOT, subKey.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, text, &size) != ERROR_SUCCESS)
        return {};
    return text;
}

// The program that opens ".txt" files, else Notepad.
std::wstring TextEditor()
{
    // The default value of HKCR\.txt names the file type, and that type's shell\open\command holds
    // the command line.
    const std::wstring type = ReadDefaultValue(L".txt");
    if (!type.empty()) {
        const std::wstring program = ProgramOfOpenCommand(ReadDefaultValue(type + L"\\shell\\open\\command"));
        std::wstring expanded;
        // Notepad is the fallback when there is no type, no program, or an expansion that fails or
        // comes out empty.
        if (!program.empty() && ExpandEnvironment(program, expanded) && !expanded.empty())
            return expanded;
    }
    return L"notepad";
}

std::wstring SystemVersionText()
{
    // GetVersionEx answers what the manifest allows; the kernel tells the truth.
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    // A missing export or a nonzero status gives an empty text, which still fits the mail body's
    // format.
    if (!rtlGetVersion || rtlGetVersion(&version) != 0)
        return {};
    return FormatText(LoadResourceString(IDS_OS_VERSION).c_str(), static_cast<unsigned short>(version.dwMajorVersion),
                      static_cast<unsigned short>(version.dwMinorVersion),
                      static_cast<unsigned short>(version.dwBuildNumber));
}

std::wstring BrowserVersionText()
{
    FileVersion version{};
    // Empty when the browser's version cannot be read.
    return GetBrowserVersion(version) ? FormatFileVersion(version) : std::wstring();
}

}  // namespace

bool OpenTextFile(const std::wstring& path)
{
    // The file's own association comes first. Only if that fails is the path quoted, so a path
    // with blanks stays one argument for the editor.
    if (ShellOpen(path))
        return true;
    const std::wstring quoted = L"\"" + path + L"\"";
    return ShellOpen(TextEditor(), quoted.c_str());
}

void OpenReadMe(const std::wstring& programFolder)
{
    // programFolder must end with a separator, because the file name is appended directly.
    OpenTextFile(programFolder + L"readme.htm");
}

void OpenHomePage()
{
    ShellOpen(kHomePage);
}

void SendFeedbackMail(const CQuorvex& engine, HWND owner, bool bugReport)
{
    std::wstring osName;
    GetOsName(osName);
    const std::wstring body = FormatText(LoadResourceString(bugReport ? IDS_BUG_REPORT_BODY : IDS_FEEDBACK_BODY).c_str(),
                                         osName.c_str(), SystemVersionText().c_str(), BrowserVersionText().c_str());
    const std::wstring subject = FormatText(kFeedbackSubject, engine.GetVersionText(false).c_str());

    if (CMapiMail::IsAvailable()) {
        CMapiMail mail;
        // A user who cancels is not shown an error; any other failure shows MAPI's text. Either
        // way there is no fallback to mailto once MAPI was tried.
        if (!mail.Send(owner, subject, body, {kSupportAddress}) && mail.GetLastResult() != MAPI_E_USER_ABORT)
            ShowMessageBox(owner, mail.GetErrorText(), MB_OK | MB_ICONERROR);
        return;
    }
    // Without MAPI, the shell opens the mailto address with whatever mail handler is registered,
    // and any failure is ignored.
    ShellOpen(BuildMailtoUrl(kSupportAddress, subject, body));
}

void OpenHelp(HWND owner, const std::wstring& helpFile, const std::wstring& topic)
{
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // The help window lives in this process: the viewer stays loaded until
    // the program ends.
    static const UniqueModule viewer = LoadSystemLibrary(L"hhctrl.ocx");
    // If the viewer or its entry point cannot be loaded, the call silently does nothing.
    if (!viewer)
        return;
    const auto htmlHelp = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(viewer.get(), "HtmlHelpW")));
    if (!htmlHelp)
        return;
    // HTML Help addresses a topic inside a compiled file as "file::topic"; an empty topic opens
    // the file at its start.
    const std::wstring target = topic.empty() ? helpFile : helpFile + L"::" + topic;
    htmlHelp(owner, target.c_str(), HH_DISPLAY_TOPIC, 0);
}
