#pragma once
// The application object: prepares the process, makes sure one instance
// runs per executable name, starts the engine with its hidden main window,
// runs the message loop and ends the process in order.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CLocalization;
class CQuorvex;
class CQuorvexDlg;

class CQuorvexApp {
public:
    CQuorvexApp(HINSTANCE instance, CQuorvex& engine);
    CQuorvexApp(const CQuorvexApp&) = delete;
    CQuorvexApp& operator=(const CQuorvexApp&) = delete;
    ~CQuorvexApp();

    // InitInstance, the message loop when it succeeded, ExitInstance;
    // answers the process exit code.
    int Run();

    // False ends the program before the message loop.
    bool InitInstance();
    // Answers the exit code.
    int ExitInstance();

private:
    int RunMessageLoop();

    HINSTANCE m_instance;
    CQuorvex& m_engine;
    std::unique_ptr<CLocalization> m_localization;
    std::unique_ptr<CQuorvexDlg> m_mainWindow;
    bool m_comInitialized = false;
    bool m_socketsStarted = false;
    int m_exitCode = 0;
};

// The arguments of this process's command line after the program's name.
std::vector<std::wstring> CommandLineArguments();
