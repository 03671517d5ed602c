#pragma once
// The service plug-in files (".dns") of the program folder: listing them,
// finding the file of a service by its name (or former name), and
// installing a new one.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CPluginCatalog {
public:
    enum class InstallResult {
        Installed,         // copied into the folder
        AlreadyInstalled,  // the file already is the one in the folder
        NotAPlugin,        // no "Account" in [Service]: refused
        CopyFailed,
    };

    explicit CPluginCatalog(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    const std::filesystem::path& GetFolder() const { return m_folder; }

    // The file names (no folder) of the regular files with the extension
    // ".dns" (any case), in the order the folder lists them. False when
    // the folder cannot be listed.
    bool ListPluginFiles(std::vector<std::wstring>& names) const;

    // The plug-in file whose [Service] "Name" has the service name as its
    // first or second value (case matters). The names are read from all
    // files once, at the first look-up; later files win over earlier ones.
    bool FindPluginFile(std::wstring_view serviceName, std::wstring& fileName);

    // Copies a plug-in file into the folder (replacing one of the same
    // name, creating the folder when needed) after checking that it is
    // one. When the copy fails, an installed file stays as it was.
    InstallResult Install(const std::filesystem::path& path) const;

    // Whether a path names a plug-in file (extension ".dns", any case).
    static bool IsPluginPath(const std::filesystem::path& path);

private:
    std::filesystem::path m_folder;
    std::mutex m_lock;  // the map is filled by whichever thread looks first
    std::map<std::wstring, std::wstring> m_files;
};
