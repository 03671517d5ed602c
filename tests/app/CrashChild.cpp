// A program that installs the crash handler and then faults. Its one
// argument is a file that receives the path of the dump the handler wrote
// (instead of the message the program shows the user), and the program
// then ends with exit code 3 rather than going on to the system's debugger.

#include <windows.h>

#include <string>

#include "app/CrashHandler.h"
#include "util/UniqueHandle.h"

namespace {

// A null pointer the compiler cannot see through.
void* Nowhere()
{
    static void* volatile nowhere = nullptr;
    return nowhere;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    const std::wstring report = argv[1];
    CCrashHandler::Install([report](const std::wstring& dumpPath) {
        UniqueFile file(CreateFileW(report.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), dumpPath.data(), static_cast<DWORD>(dumpPath.size() * sizeof(wchar_t)), &written,
                  nullptr);
        file.reset();
        TerminateProcess(GetCurrentProcess(), 3);
    });
    *static_cast<volatile int*>(Nowhere()) = 1;
    return 0;
}
