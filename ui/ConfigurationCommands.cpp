/*
 * Reads and writes the whole configuration through the engine and reports each outcome in a
 * message box. Import and ImportFile(path) give each file a batch of its own. ImportDropped asks
 * about each dropped file in turn and shares one batch among the confirmed ones, so the engine's
 * follow-up runs once, when that batch is destroyed at the end of the call. Export asks for a
 * target and runs RunExport behind the wait dialog, showing its error, if any, with the path.
 */
#include "ui/ConfigurationCommands.h"

#include <optional>

#include "app/Quorvex.h"
#include "ui/FileDialog.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

namespace {

const wchar_t kConfigurationExtension[] = L".qcf";

// The name of the file without its folder.
std::wstring FileNameOf(const std::wstring& path)
{
    // Only the backslash counts as a separator: "C:\cfg\home.qcf" gives "home.qcf", and a path
    // without one is returned whole.
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void CConfigurationCommands::Import() const
{
    const auto path = AskOpenFile(m_owner, IDS_CONFIGURATION_FILTER, kConfigurationExtension);
    if (path)
        ImportFile(*path);
}

void CConfigurationCommands::Export() const
{
    const auto path = AskSaveFile(m_owner, IDS_CONFIGURATION_FILTER, kConfigurationExtension);
    if (!path)
        return;
    // A nonzero result is the string id of the error message, which is formatted with the chosen
    // path.
    if (const UINT error = m_engine.RunExport(*path, IDS_WAIT_EXPORT))
        MessageBoxFmt(m_owner, MB_OK | MB_ICONERROR, error, path->c_str());
}

void CConfigurationCommands::ImportDropped(const std::vector<std::wstring>& files) const
{
    // One follow-up for all files, once the last one is in.
    std::optional<CQuorvex::CImportBatch> batch;
    for (const std::wstring& path : files) {
        if (MessageBoxFmt(m_owner, MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_IMPORT, FileNameOf(path).c_str()) != IDYES)
            continue;
        // The batch is made only when the first file is confirmed, so declining every file starts
        // no import and no follow-up.
        if (!batch)
            batch.emplace(m_engine);
        ImportFile(*batch, path);
    }
}

void CConfigurationCommands::ImportFile(const std::wstring& path) const
{
    CQuorvex::CImportBatch batch(m_engine);
    ImportFile(batch, path);
}

void CConfigurationCommands::ImportFile(CQuorvex::CImportBatch& batch, const std::wstring& path) const
{
    // A nonzero result is the id of the error message; the name it shows comes from the engine,
    // not from the path given.
    if (const UINT error = batch.Import(path, IDS_WAIT_IMPORT)) {
        MessageBoxFmt(m_owner, MB_OK | MB_ICONERROR, error, m_engine.GetImportBadName().c_str());
        return;
    }
    MessageBoxFmt(m_owner, MB_OK | MB_ICONINFORMATION, IDS_IMPORT_DONE);
    // The notice about refused global settings comes after the success message, and only after a
    // successful import.
    if (m_engine.IsImportGlobalRefused())
        m_engine.ShowGlobalRefused();
}
