/*
 * Lists the ".dns" files of one folder, maps service names to file names, and installs new
 * plug-ins there. FindPluginFile fills its name map once under a lock, reading each listed file
 * through CInfFile; Install checks a file the same way, then copies it beside the old one and
 * renames it into place.
 */
#include "ddns/PluginCatalog.h"

#include <system_error>

#include "ddns/InfFile.h"
#include "util/NoCase.h"

bool CPluginCatalog::IsPluginPath(const std::filesystem::path& path)
{
    return EqualsNoCase(path.extension().wstring(), L".dns");
}

bool CPluginCatalog::ListPluginFiles(std::vector<std::wstring>& names) const
{
    names.clear();
    std::error_code error;
    std::filesystem::directory_iterator it(m_folder, error);
    if (error)
        return false;
    // A failure while stepping ends the listing with false; names already found stay in the
    // vector.
    for (const auto end = std::filesystem::directory_iterator(); it != end; it.increment(error)) {
        if (error)
            return false;
        std::error_code typeError;
        // An entry whose type cannot be read is skipped, not treated as a failure.
        if (it->is_regular_file(typeError) && IsPluginPath(it->path()))
            names.push_back(it->path().filename().wstring());
    }
    return true;
}

bool CPluginCatalog::FindPluginFile(std::wstring_view serviceName, std::wstring& fileName)
{
    std::lock_guard lock(m_lock);
    // An empty map is read again at each look-up, so a folder with no usable plug-in is scanned
    // every time.
    if (m_files.empty()) {
        std::vector<std::wstring> names;
        if (!ListPluginFiles(names))
            return false;
        for (const std::wstring& name : names) {
            CInfFile file;
            CInfFile::Context line;
            std::wstring current, former;
            // Files that cannot be read or lack a non-empty first Name value are left out.
            if (!file.Open(m_folder / name) || !file.FindFirstLine(L"Service", L"Name", line) ||
                !file.GetStringField(line, 1, current) || current.empty())
                continue;
            m_files[current] = name;
            if (file.GetStringField(line, 2, former) && !former.empty())
                m_files[former] = name;
        }
    }
    const auto found = m_files.find(std::wstring(serviceName));
    if (found == m_files.end())
        return false;
    fileName = found->second;
    return true;
}

CPluginCatalog::InstallResult CPluginCatalog::Install(const std::filesystem::path& path) const
{
    std::error_code error;
    const std::filesystem::path destination = m_folder / path.filename();
    const auto source = std::filesystem::absolute(path, error).lexically_normal();
    const auto target = std::filesystem::absolute(destination, error).lexically_normal();
    // Installing the folder's own file would copy it onto itself; the paths are compared without
    // regard to case.
    if (EqualsNoCase(source.wstring(), target.wstring()))
        return InstallResult::AlreadyInstalled;

    // The account page is what marks a file as a plug-in.
    CInfFile file;
    CInfFile::Context line;
    std::wstring account;
    if (!file.Open(path) || !file.FindFirstLine(L"Service", L"Account", line) ||
        !file.GetStringField(line, 1, account) || account.empty())
        return InstallResult::NotAPlugin;

    // A failure here is not checked; copy_file below then fails and the result is CopyFailed.
    std::filesystem::create_directories(m_folder, error);
    // Copied beside the installed file, then put in its place in one step:
    // a copy that fails leaves the installed plug-in as it was. (The name
    // is no plug-in name, so a left-over copy is never listed.)
    std::filesystem::path copy = destination;
    copy += L".new";
    // copy_file without options fails when the target exists, so a copy left by an earlier attempt
    // is removed first.
    std::filesystem::remove(copy, error);
    if (!std::filesystem::copy_file(path, copy, error)) {
        std::filesystem::remove(copy, error);
        return InstallResult::CopyFailed;
    }
    std::filesystem::rename(copy, destination, error);
    if (error) {
        std::filesystem::remove(copy, error);
        return InstallResult::CopyFailed;
    }
    return InstallResult::Installed;
}
