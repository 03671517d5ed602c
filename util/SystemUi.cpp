#include "util/SystemUi.h"

#include "util/Folders.h"
#include "util/Module.h"
#include "util/UniqueHandle.h"

#include <cstring>
#include <memory>

namespace {

struct GlobalMemoryDeleter {
    void operator()(void* memory) const noexcept { ::GlobalFree(memory); }
};
using UniqueGlobalMemory = std::unique_ptr<void, GlobalMemoryDeleter>;

bool PutUnicodeText(std::wstring_view text)
{
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory)
        return false;
    void* data = ::GlobalLock(memory.get());
    if (!data)
        return false;
    std::memcpy(data, text.data(), text.size() * sizeof(wchar_t));
    static_cast<wchar_t*>(data)[text.size()] = L'\0';
    ::GlobalUnlock(memory.get());
    if (!::SetClipboardData(CF_UNICODETEXT, memory.get()))
        return false;
    memory.release();  // the clipboard owns it now
    return true;
}

}  // namespace

bool SetClipboardText(std::wstring_view text)
{
    bool done = ::EmptyClipboard() && PutUnicodeText(text);
    DWORD error = ::GetLastError();
    ::CloseClipboard();
    ::SetLastError(done ? ERROR_SUCCESS : error);
    return done;
}

std::wstring ControlPanelParameters(std::wstring_view applet, int tab)
{
    return L"shell32.dll,Control_RunDLL \"" + std::wstring(applet) + L"\",," + std::to_wstring(tab);
}

bool OpenControlPanelApplet(std::wstring_view applet, int tab)
{
    std::wstring folder = GetSystemFolder();
    if (folder.empty())
        return false;
    std::wstring program = folder + L"\\rundll32.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + ControlPanelParameters(applet, tab);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return false;
    UniqueKernelHandle processHandle(process.hProcess);
    UniqueKernelHandle threadHandle(process.hThread);
    return true;
}

TaskDialogIndirectFunction GetTaskDialogIndirect()
{
    // By bare name, so that the program's manifest picks the common controls
    // version; kept loaded for the life of the process, as callers keep the
    // function.
    static const CModule commonControls(UniqueModule(::LoadLibraryW(L"comctl32.dll")));
    return commonControls.GetProc<TaskDialogIndirectFunction>("TaskDialogIndirect");
}
