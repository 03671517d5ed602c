/*
 * Runs CPluginCatalog::Install on the folder that holds the program's module and shows one message
 * for each outcome.
 */
#include "ddns/PluginInstaller.h"

#include <filesystem>

#include "ddns/PluginCatalog.h"
#include "ui/resource.h"
#include "util/Folders.h"
#include "util/MessageBoxes.h"

bool InstallPlugin(HWND owner, const std::wstring& path)
{
    std::wstring program;
    if (!GetModulePath(nullptr, program)) {
        MessageBoxFmt(owner, MB_ICONERROR, IDS_PLUGIN_INSTALL_FAILED);
        // Only a refused file returns false; here and after a failed copy the program still
        // starts.
        return true;
    }
    const CPluginCatalog catalog(std::filesystem::path(program).parent_path());
    switch (catalog.Install(path)) {
    case CPluginCatalog::InstallResult::AlreadyInstalled:
        MessageBoxFmt(owner, MB_ICONINFORMATION, IDS_PLUGIN_ALREADY_INSTALLED);
        return true;
    case CPluginCatalog::InstallResult::NotAPlugin:
        MessageBoxFmt(owner, MB_ICONERROR, IDS_PLUGIN_BAD_FORMAT);
        return false;
    case CPluginCatalog::InstallResult::Installed:
        MessageBoxFmt(owner, MB_ICONINFORMATION, IDS_PLUGIN_INSTALLED);
        return true;
    case CPluginCatalog::InstallResult::CopyFailed:
        break;
    }
    // Reached for CopyFailed and for any value the switch does not list.
    MessageBoxFmt(owner, MB_ICONERROR, IDS_PLUGIN_INSTALL_FAILED);
    return true;
}
