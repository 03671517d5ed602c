/*
 * Runs the engine's side of the setup sheet and the connection sheet. RunSetup copies the options,
 * report addresses and log settings into a SetupSettings, suspends the engine, enumerates the
 * connection candidates and takes a byte snapshot of the identity's tree. The sheet then edits
 * only that copy. On OK the copy is written back, applied and saved. On Cancel the tree is
 * reloaded only when its bytes differ from the snapshot. Either way the candidates are discarded,
 * the rows and addresses are refreshed, the engine resumes and a full update is posted.
 * SetupConnections does the enumerate, discard and save steps around the connection sheet alone.
 */
#include "app/SetupSession.h"

#include <exception>
#include <vector>

#include "app/Quorvex.h"
#include "app/QxLogFile.h"
#include "app/SetupSettings.h"
#include "app/SetupWindows.h"
#include "config/Identity.h"
#include "config/MemoryArchive.h"
#include "config/Profile.h"
#include "core/Messages.h"
#include "core/resource.h"
#include "ddns/DdnsServices.h"
#include "detection/Connections.h"
#include "util/MessageBoxes.h"

namespace {

// The identity's tree as bytes, to tell whether the sheet changed it.
// Services without accounts, which the Services page may have loaded to
// offer them, are not part of the configuration.
std::vector<uint8_t> TreeBytes(CIdentity& identity)
{
    if (auto* services = dynamic_cast<CDdnsServices*>(identity.GetList(CDdnsServices::kType)))
        services->UnloadUnusedServices();
    // Serializes the whole tree into memory, so RunSetup can compare the tree before and after the
    // sheet byte for byte.
    CMemoryArchive archive;
    identity.WriteBinary(archive);
    return archive.GetBytes();
}

}  // namespace

void CSetupSession::RunSetup()
{
    CIdentity* identity = m_engine.GetCurrentIdentity();
    // Without a current identity only the warning is shown; the engine has not been suspended yet,
    // so there is nothing to resume.
    if (!identity) {
        MessageBoxFmt(nullptr, MB_OK | MB_ICONWARNING, IDS_NO_IDENTITY);
        return;
    }

    SetupSettings settings;
    settings.options = m_engine.GetOptions();
    settings.reportAddresses = m_engine.GetReportAddresses();
    settings.logEnabled = QxLog().IsEnabled();
    settings.logFileName = QxLog().GetFileName();
    settings.logAutoReset = QxLog().IsAutoReset();

    // Every path from here reaches Resume at the end; a return added between the two calls would
    // leave the engine suspended.
    m_engine.Suspend();
    // When the engine's connections are not a CConnections, the enumerate, save and discard steps
    // are skipped and only the options and identities are handled.
    auto* connections = dynamic_cast<CConnections*>(&m_engine.GetConnections());
    if (connections)
        connections->Enumerate();
    // The snapshot is taken after enumeration and before the sheet opens, so only changes made
    // while the sheet is open make the bytes differ.
    const std::vector<uint8_t> before = TreeBytes(*identity);

    if (m_engine.GetSetupWindows().RunSetupSheet(settings)) {
        m_engine.GetOptions() = settings.options;
        m_engine.SetReportAddresses(settings.reportAddresses);
        QxLog().SetEnabled(settings.logEnabled);
        QxLog().SetFileName(settings.logFileName);
        QxLog().SetAutoReset(settings.logAutoReset);
        m_engine.ApplyOptions();
        // Each save runs first and only then is combined with saved, so one failure does not skip
        // the later saves. For example, a false SaveOptions leaves saved false, yet SaveToRegistry
        // and SaveIdentities still run.
        bool saved = m_engine.SaveOptions();
        if (connections)
            saved = connections->SaveToRegistry() && saved;
        // Unused services are unloaded right before SaveIdentities, so only services with accounts
        // are written.
        if (auto* services = dynamic_cast<CDdnsServices*>(identity->GetList(CDdnsServices::kType)))
            services->UnloadUnusedServices();
        saved = m_engine.GetProfile().SaveIdentities() && saved;
        if (!saved) {
            QxLog().Write(CQxLogFile::Severity::Error, L"The setup could not be saved completely.");
            // After a partial failure the tree in memory is replaced by the stored one.
            ReloadIdentity(*identity);
        }
    } else if (TreeBytes(*identity) != before) {
        // The Services page changes the tree at once; a cancelled sheet
        // leaves it as it was stored.
        ReloadIdentity(*identity);
    }

    // The candidates are dropped after OK and after Cancel alike.
    if (connections)
        connections->DiscardCandidates();
    m_engine.RefreshRows();
    m_engine.GetStatusView().SetAddresses(m_engine.GetConnections().GetOnlineAddresses());
    m_engine.Resume();
    // The update of every item is posted rather than run here, so it starts from the message loop
    // after RunSetup has returned.
    if (const HWND window = m_engine.GetMainWindow())
        PostMessageW(window, kMsgUpdateAll, 0, 0);
}

void CSetupSession::ReloadIdentity(CIdentity& identity)
{
    // The status list lets go of the items before they are replaced.
    m_engine.GetStatusView().ClearItems();
    // Only a std::exception from Load or MakeCurrent is caught; it is logged and the whole profile
    // is loaded again instead.
    try {
        identity.Load();
        identity.MakeCurrent();
    } catch (const std::exception& error) {
        QxLog().Write(CQxLogFile::Severity::Error, L"The identity could not be loaded again: %hs", error.what());
        m_engine.LoadProfile();
    }
}

bool CSetupSession::SetupConnections()
{
    // The connections here come from the cycle, not from the engine's GetConnections; when there
    // are none, the sheet still runs but nothing is enumerated or saved.
    CConnections* connections = m_engine.GetCycle().GetConnections();
    if (connections)
        connections->Enumerate();
    const bool confirmed = m_engine.GetSetupWindows().RunConnectionSheet();
    if (connections) {
        connections->DiscardCandidates();
        // The connections are saved only when the user confirmed; a failed save is shown in a
        // message box, but the result still reports the confirmation.
        if (confirmed && !connections->SaveToRegistry())
            MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_SAVE_SETTINGS_FAILED);
    }
    m_engine.RefreshStatus(false);
    return confirmed;
}
