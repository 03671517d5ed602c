/*
 * Removes the customisation values in one of two ways, chosen when the object is built. An
 * administrator's call deletes them from the machine-wide key, and any other call starts the tool
 * elevated. Each Remove resets the error first, so GetError describes the latest call.
 */
#include "ui/CustomisationRemover.h"

#include <shellapi.h>

#include "config/Registry.h"
#include "util/UniqueHandle.h"

CCustomisationRemover::CCustomisationRemover(bool administrator, std::wstring tool)
    : m_administrator(administrator), m_tool(std::move(tool))
{
}

CCustomisationRemover::Outcome CCustomisationRemover::Remove(HWND parent)
{
    m_error = ERROR_SUCCESS;
    return m_administrator ? RemoveValues() : StartTool(parent);
}

CCustomisationRemover::Outcome CCustomisationRemover::RemoveValues()
{
    // Any failure to open the key is reported as ERROR_ACCESS_DENIED, whatever the system said.
    const UniqueRegKey key = CRegistry::OpenProgramKey(HKEY_LOCAL_MACHINE, true);
    if (!key) {
        m_error = ERROR_ACCESS_DENIED;
        return Outcome::Failed;
    }
    for (const wchar_t* name : {L"About", L"ID"}) {
        const LSTATUS status = RegDeleteValueW(key.get(), name);
        // A value that is already missing counts as removed; any other error stops the loop and is
        // kept for GetError.
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
            m_error = static_cast<DWORD>(status);
            return Outcome::Failed;
        }
    }
    return Outcome::Removed;
}

CCustomisationRemover::Outcome CCustomisationRemover::StartTool(HWND parent)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The call returns only once the launch is done, and the system shows no error dialog of its
    // own.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = parent;
    info.lpVerb = L"runas";
    info.lpFile = m_tool.c_str();
    info.lpParameters = L"rst";
    info.nShow = SW_HIDE;   // a console tool; what it has to say comes in message boxes
    if (ShellExecuteExW(&info))
        return Outcome::ToolStarted;
    m_error = GetLastError();
    // ERROR_CANCELLED is what a declined consent prompt gives; every other error is a failure.
    return m_error == ERROR_CANCELLED ? Outcome::Declined : Outcome::Failed;
}
