#pragma once
// Import and export of the whole configuration from the tray menu and from
// files dropped on the status window, with their questions and messages.

#include <windows.h>

#include <string>
#include <vector>

#include "app/Quorvex.h"

class CConfigurationCommands {
public:
    CConfigurationCommands(CQuorvex& engine, HWND owner) : m_engine(engine), m_owner(owner) {}

    // Asks for a ".qcf" file, imports it and reloads the configuration.
    void Import() const;
    // Asks where to write, and exports.
    void Export() const;
    // Asks about each file and imports the confirmed ones.
    void ImportDropped(const std::vector<std::wstring>& files) const;

private:
    // Imports behind the wait dialog; its messages say how it went. The
    // engine's follow-up (options applied and saved, identities loaded
    // again, an update of everything) runs when the batch ends.
    void ImportFile(const std::wstring& path) const;
    void ImportFile(CQuorvex::CImportBatch& batch, const std::wstring& path) const;

    CQuorvex& m_engine;
    HWND m_owner;
};
