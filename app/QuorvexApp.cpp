/*
 * Runs the process from start to end: it installs the crash handler, tunes the heap and takes the
 * user's locale, then parses the command line and lets only the first instance go on. That
 * instance starts the common controls, COM and Winsock, recording each success in a flag. It then
 * gives the engine its windows, tray icon and waiting dialog, creates the main dialog and starts
 * the engine on it. The message loop offers each message to the status dialog, then to the main
 * dialog, before dispatching it. ExitInstance undoes only the steps whose flags are set.
 */
#include "app/QuorvexApp.h"

#include "detection/Connections.h"

#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <clocale>

#include "app/CrashHandler.h"
#include "core/Messages.h"
#include "app/MyCommandLineInfo.h"
#include "app/Quorvex.h"
#include "app/SoundEvents.h"
#include "config/Registry.h"
#include "ui/ItemSheets.h"
#include "ui/Localization.h"
#include "ui/QxSetupWindows.h"
#include "ui/UiUpgradeWindows.h"
#include "ui/QuorvexDlg.h"
#include "ui/StatusDlg.h"
#include "ui/TrayIcon.h"
#include "ui/WaitDialog.h"
#include "core/resource.h"
#include "util/MessageBoxes.h"
#include "util/UniqueHandle.h"
#include "util/UserRights.h"

namespace {

// Given to CRegistry before the engine is initialized, so that every later registry read and write
// sees it.
constexpr wchar_t kMakerName[] = L"Brenmoor";

void PrepareHeap()
{
    // Makes heap corruption end the process instead of letting it run on with a damaged heap.
    HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
    // The value 2 turns on the low-fragmentation heap for the process heap; both calls ignore
    // failure.
    ULONG lowFragmentation = 2;
    HeapSetInformation(GetProcessHeap(), HeapCompatibilityInformation, &lowFragmentation,
                       sizeof lowFragmentation);
}

}  // namespace

std::vector<std::wstring> CommandLineArguments()
{
    int count = 0;
    // If the split fails, the result is an empty list, as if no arguments had been given.
    UniqueLocalMemory memory(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> arguments;
    if (!memory)
        return arguments;
    const auto* argv = static_cast<wchar_t**>(memory.get());
    // Starts at 1 to skip the program's own path.
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

CQuorvexApp::CQuorvexApp(HINSTANCE instance, CQuorvex& engine) : m_instance(instance), m_engine(engine)
{
}

CQuorvexApp::~CQuorvexApp() = default;

int CQuorvexApp::Run()
{
    // ExitInstance runs even when initialization stopped partway, so whatever was started is
    // undone, and the exit code then stays 0.
    if (InitInstance())
        m_exitCode = RunMessageLoop();
    return ExitInstance();
}

bool CQuorvexApp::InitInstance()
{
    CCrashHandler::Install();
    PrepareHeap();
    _wsetlocale(LC_ALL, L"");

    CMyCommandLineInfo commandLine(IsUserAdmin());
    commandLine.ParseArguments(CommandLineArguments());

    CInstanceManager& instances = m_engine.GetInstanceManager();
    if (!instances.Register()) {
        // Register has told the running instance that it was started again;
        // switches ask it for more.
        const unsigned code = commandLine.NotificationCode();
        // A plain second start has already been reported by Register, so only switches that ask
        // for more send another notification.
        if (code != kNotifyAlreadyRunning)
            instances.Notify(code);
        return false;
    }
    // With the close switch and no running instance, there is nothing to close, so the program
    // ends here.
    if (commandLine.close)
        return false;

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return false;
    m_comInitialized = true;

    WSADATA sockets;
    if (WSAStartup(MAKEWORD(2, 2), &sockets) != 0) {
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_WINSOCK_INIT_FAILED);
        return false;
    }
    m_socketsStarted = true;

    CRegistry::SetCompanyName(kMakerName);

    auto connections = std::make_unique<CConnections>(m_engine.GetCycle());
    auto itemSheets = std::make_unique<CItemSheets>(m_engine);
    // The connections keep a raw pointer to the sheets, which stays valid because the engine owns
    // the sheets once they are moved in below.
    connections->SetWindows(itemSheets.get());
    m_engine.SetConnections(std::move(connections));
    m_engine.SetItemWindows(std::move(itemSheets));
    m_engine.SetSetupWindows(std::make_unique<CQxSetupWindows>(m_engine));
    m_engine.SetTrayIcon(std::make_unique<CTrayIcon>());
    m_engine.SetWaitRunner(std::make_unique<CWaitDialog>());
    m_engine.GetUpgrade().SetWindows(std::make_unique<CUiUpgradeWindows>());
    if (!m_engine.Initialize()) {
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return false;
    }

    CSoundEvents::Register();

    m_localization = std::make_unique<CLocalization>(m_engine.GetProgramDirectory(), m_engine.GetVersion());
    // With no stored language, 0 is passed to SelectLanguage.
    m_localization->SelectLanguage(static_cast<LANGID>(CRegistry::ReadNumber(L"Options", L"Language", 0)));

    m_engine.SetStatusView(std::make_unique<CStatusDlg>(m_engine, m_localization.get()));
    m_mainWindow = std::make_unique<CQuorvexDlg>(m_engine, *m_localization);
    if (!m_mainWindow->Create(m_instance))
        return false;

    // The high bit means Shift is held at this moment, and holding it acts like the skip switch.
    const bool shiftDown = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    m_engine.SetStartFlags(commandLine.skip || shiftDown, commandLine.debug, commandLine.recover);

    if (!m_engine.Start(m_mainWindow->GetHwnd(), commandLine.fileName)) {
        // If the engine does not start, its window is destroyed at once, before ExitInstance runs.
        m_mainWindow.reset();
        return false;
    }
    return true;
}

int CQuorvexApp::RunMessageLoop()
{
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        // GetMessageW returns -1 on error, and that value becomes the exit code; 0 means WM_QUIT.
        if (got == -1)
            return -1;
        // The status dialog gets each message first; the main dialog's IsDialogMessageW handles
        // its keyboard navigation only when the status dialog has not taken the message.
        if (auto* status = dynamic_cast<CStatusDlg*>(&m_engine.GetStatusView()); status && status->PreTranslateMessage(msg))
            continue;
        const HWND window = m_mainWindow ? m_mainWindow->GetHwnd() : nullptr;
        if (window && IsDialogMessageW(window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // For WM_QUIT, wParam holds the code that was passed to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

int CQuorvexApp::ExitInstance()
{
    m_engine.GetTrayIcon().Remove();
    m_mainWindow.reset();
    m_localization.reset();
    // Sets back the "C" locale that was replaced by the user's locale at start.
    _wsetlocale(LC_ALL, L"C");
    if (m_comInitialized)
        CoUninitialize();
    if (m_socketsStarted)
        WSACleanup();
    return m_exitCode;
}
