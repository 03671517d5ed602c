#include "app/AssistantSession.h"

#include <exception>

#include "app/Quorvex.h"
#include "app/SetupWindows.h"
#include "config/Profile.h"
#include "core/Messages.h"
#include "core/resource.h"
#include "detection/Connections.h"
#include "util/MessageBoxes.h"

namespace {

// The results of an assistant sheet.
constexpr int kFinished = 12325;
constexpr int kCancelled = 2;

}  // namespace

int CAssistantSession::RunAccountAssistant()
{
    if (!m_engine.GetCurrentIdentity()) {
        MessageBoxFmt(nullptr, MB_OK | MB_ICONWARNING, IDS_NO_IDENTITY);
        return kCancelled;
    }
    m_engine.Suspend();
    const int result = m_engine.GetSetupWindows().RunAccountAssistantSheet();
    if (result == kFinished) {
        SaveConfiguration();
        m_engine.RefreshRows();
    } else {
        // Cancelled (or never shown): the identities as the registry still
        // holds them, without what this run created.
        m_engine.LoadProfile();
    }
    m_engine.Resume();
    if (const HWND window = m_engine.GetMainWindow())
        PostMessageW(window, kMsgUpdateAll, 0, 0);
    return result;
}

bool CAssistantSession::SaveConfiguration()
{
    bool saved = false;
    try {
        saved = m_engine.GetProfile().SaveIdentities();
        if (auto* connections = dynamic_cast<CConnections*>(&m_engine.GetConnections()))
            saved = connections->SaveToRegistry() && saved;
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved)
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_SAVE_SETTINGS_FAILED);
    return saved;
}

bool CAssistantSession::RunGettingStarted()
{
    m_engine.Suspend();
    if (!m_engine.GetSetupWindows().RunGettingStartedSheet()) {
        // Asleep until the wake-up command: the tray icon says so.
        m_engine.RefreshTrayIcon();
        return false;
    }
    m_engine.Resume();
    m_engine.ShowStatusWindow(true);
    return true;
}
