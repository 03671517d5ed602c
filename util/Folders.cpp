/*
 * Finds the program's data folders, its own files and other path forms, and runs whole-file
 * operations through Win32 and the shell. Each public function answers a bool and leaves the
 * reason in the thread's last-error value, turning HRESULTs, registry statuses and shell results
 * into it. Variable-size results are read by calling, comparing the answered size with the buffer
 * and retrying larger, bounded by kMaxPathText. File lists for the shell are built as full paths,
 * each ended by a null and the list by another.
 */
#include "util/Folders.h"

#include "util/SizedText.h"
#include "util/UniqueHandle.h"
#include "util/VersionInfo.h"

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>

namespace {

constexpr wchar_t kAppPathsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Compares ordinally and case-insensitively; base must already be the name before its first dot
// with trailing blanks removed.
bool IsReservedDeviceName(std::wstring_view base)
{
    static constexpr std::array<std::wstring_view, 4> kPlain = {L"CON", L"PRN", L"AUX", L"NUL"};
    auto equals = [base](std::wstring_view name) {
        return ::CompareStringOrdinal(base.data(), static_cast<int>(base.size()), name.data(),
                                      static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
    };
    for (std::wstring_view name : kPlain) {
        if (equals(name))
            return true;
    }
    // Only four-character names can be COMn or LPTn, with n from 1 to 9; "lpt3" builds "COM3" and
    // "LPT3" and matches the second.
    if (base.size() == 4 && base[3] >= L'1' && base[3] <= L'9')
        return equals(std::wstring(L"COM") + base[3]) || equals(std::wstring(L"LPT") + base[3]);
    return false;
}

bool IsAllowedInName(wchar_t c)
{
    // Control characters below 32 and the nine marks in the list are refused.
    return c >= 32 && std::wstring_view(L"<>:\"/\\|?*").find(c) == std::wstring_view::npos;
}

// Creates the folder; an existing folder (not a file) is success.
bool CreateFolder(const std::wstring& path)
{
    if (::CreateDirectoryW(path.c_str(), nullptr))
        return true;
    DWORD error = ::GetLastError();
    // The attributes tell an existing folder from a file of that name, which stays a failure; the
    // error of CreateDirectoryW is put back afterwards because GetFileAttributesW may overwrite
    // it.
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    ::SetLastError(error);
    return false;
}

bool GetKnownFolder(AppDataKind kind, std::wstring& path)
{
    // Any kind other than Local and Roaming maps to ProgramData.
    const KNOWNFOLDERID& id = kind == AppDataKind::Local     ? FOLDERID_LocalAppData
                              : kind == AppDataKind::Roaming ? FOLDERID_RoamingAppData
                                                              : FOLDERID_ProgramData;
    wchar_t* folder = nullptr;
    // KF_FLAG_CREATE has the shell create the known folder when missing; the returned text is
    // freed by owner even on failure, and a failing HRESULT becomes the last error.
    HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &folder);
    std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owner(folder, &::CoTaskMemFree);
    if (FAILED(result)) {
        ::SetLastError(static_cast<DWORD>(result));
        return false;
    }
    path = folder;
    return true;
}

bool GetFullPath(const std::wstring& path, std::wstring& fullPath)
{
    return ReadSizedText(fullPath, [&path](wchar_t* buffer, DWORD size) {
        return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
}

// The paths as the shell's file operation wants them: full paths, each
// ended by a null, the list by another.
bool MakePathList(const std::vector<std::wstring>& paths, std::wstring& list)
{
    list.clear();
    for (const std::wstring& path : paths) {
        std::wstring fullPath;
        if (!GetFullPath(path, fullPath))
            return false;
        list += fullPath;
        // std::wstring keeps its embedded nulls, so the list ends with the extra null added after
        // the loop, followed by c_str()'s own terminator.
        list += L'\0';
    }
    list += L'\0';
    return true;
}

bool RunFileOperation(UINT operation, const std::wstring& from, const std::wstring* to)
{
    SHFILEOPSTRUCTW work{};
    work.wFunc = operation;
    work.pFrom = from.c_str();
    work.pTo = to ? to->c_str() : nullptr;
    // No progress, confirmation or error dialogs, and missing target folders are created without
    // asking.
    work.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
    int result = ::SHFileOperationW(&work);
    if (result != 0) {
        ::SetLastError(static_cast<DWORD>(result));
        return false;
    }
    // The shell can answer 0 although it skipped part of the work, so the aborted flag is checked
    // as well.
    if (work.fAnyOperationsAborted) {
        ::SetLastError(ERROR_CANCELLED);
        return false;
    }
    return true;
}

}  // namespace

bool GetAppDataFolder(AppDataKind kind, std::wstring& path)
{
    CVersionInfo version;
    if (!version.Load({}))
        return false;
    // An empty company or product text fails in the overload with ERROR_INVALID_NAME.
    return GetAppDataFolder(kind, version.GetString(L"CompanyName"), version.GetString(L"ProductName"), path);
}

bool GetAppDataFolder(AppDataKind kind, std::wstring_view company, std::wstring_view product,
                      std::wstring& path)
{
    std::wstring companyFolder = MakeCompanyFolderName(company);
    std::wstring productFolder = MakeFolderName(product);
    if (companyFolder.empty() || productFolder.empty()) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    std::wstring folder;
    if (!GetKnownFolder(kind, folder))
        return false;
    // Company first, then product, so each folder's parent exists when it is created.
    for (const std::wstring& name : {companyFolder, productFolder}) {
        folder += L'\\';
        folder += name;
        if (!CreateFolder(folder))
            return false;
    }
    path = std::move(folder);
    return true;
}

std::wstring MakeFolderName(std::wstring_view text)
{
    // Blanks and dots go from both ends: "  .My App.. " gives "My App"; a text of only blanks and
    // dots gives empty.
    size_t first = text.find_first_not_of(L" .");
    if (first == std::wstring_view::npos)
        return {};
    size_t last = text.find_last_not_of(L" .");
    std::wstring name(text.substr(first, last - first + 1));
    for (wchar_t& c : name) {
        if (!IsAllowedInName(c))
            c = L'_';
    }
    // "CON" and "CON.txt" are devices, "CON_" and "CON_.txt" are not.
    size_t baseEnd = name.find(L'.');
    // For "nul .txt" the base is "nul" after the blanks, so the '_' goes after it: "nul_ .txt".
    if (baseEnd == std::wstring::npos)
        baseEnd = name.size();
    std::wstring_view base(name.data(), baseEnd);
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    if (IsReservedDeviceName(base))
        name.insert(base.size(), 1, L'_');
    return name;
}

std::wstring MakeCompanyFolderName(std::wstring_view company)
{
    // Without any of the three marks find_first_of answers npos and substr keeps the whole text.
    return MakeFolderName(company.substr(0, company.find_first_of(L",;(")));
}

bool GetModulePath(HMODULE module, std::wstring& path)
{
    // Starts at MAX_PATH and doubles; an answer equal to the buffer size means the name was cut,
    // because the answered length excludes the null.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            buffer.resize(length);
            path = std::move(buffer);
            return true;
        }
        // Growth stops at kMaxPathText with ERROR_FILENAME_EXCED_RANGE.
        if (buffer.size() >= kMaxPathText) {
            ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool GetProgramFile(std::wstring_view name, std::wstring& path)
{
    std::wstring file(name);
    if (!::PathIsRelativeW(file.c_str())) {
        path = std::move(file);
        return true;
    }
    std::wstring program;
    if (!GetModulePath(nullptr, program))
        return false;
    // Without a backslash find_last_of answers npos, npos + 1 wraps to 0, and the name is used as
    // it is.
    path = program.substr(0, program.find_last_of(L'\\') + 1) + file;
    return true;
}

bool FindAppPath(std::wstring_view program, std::wstring& path)
{
    if (program.empty())
        return GetModulePath(nullptr, path);
    std::wstring key = kAppPathsKey + std::wstring(program);
    // Both string types are accepted, but RRF_NOEXPAND leaves variables in place so they are
    // expanded once, after the quotes are removed.
    DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD bytes = 0;
    LSTATUS status;
    std::wstring value;
    do {
        // The first pass offers one character; on ERROR_MORE_DATA bytes holds the needed size, and
        // the next pass resizes to it plus one character.
        value.resize(bytes / sizeof(wchar_t) + 1);
        bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        status = ::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, flags, nullptr, value.data(), &bytes);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) {
        ::SetLastError(static_cast<DWORD>(status));
        return false;
    }
    // bytes now tells what was written, and the stored value may end in one or more nulls, which
    // are dropped.
    value.resize(bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0')
        value.pop_back();
    // Every quote goes, not only the outer pair, so a quoted program path comes out bare.
    std::wstring unquoted = RemoveQuotes(value);
    if (unquoted.empty()) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return ExpandEnvironment(unquoted, path);
}

std::wstring RemoveQuotes(std::wstring_view text)
{
    std::wstring result;
    result.reserve(text.size());
    for (wchar_t c : text) {
        if (c != L'"')
            result += c;
    }
    return result;
}

bool ExpandEnvironment(std::wstring_view text, std::wstring& expanded)
{
    std::wstring source(text);
    std::wstring buffer(source.size() + 1, L'\0');
    for (;;) {
        // Answers the size with the terminator, also when the buffer is too small.
        DWORD size = ::ExpandEnvironmentStringsW(source.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (size == 0)
            return false;
        // size counts the terminator: "%TEMP%\x" starts with 9 characters; a 20-character TEMP
        // answers 23, the buffer grows to 23, and the retry fits and trims to 22.
        if (size <= buffer.size()) {
            buffer.resize(size - 1);
            expanded = std::move(buffer);
            return true;
        }
        if (size > kMaxPathText) {
            ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        buffer.resize(size);
    }
}

bool MakeFullPath(std::wstring_view path, std::wstring& fullPath)
{
    std::wstring expanded;
    return ExpandEnvironment(path, expanded) && GetFullPath(expanded, fullPath);
}

std::wstring ReplaceDevicePrefix(std::wstring_view devicePath, std::wstring_view deviceName,
                                 std::wstring_view drive)
{
    if (deviceName.empty() || devicePath.size() < deviceName.size())
        return {};
    // Only the first deviceName.size() characters of devicePath are compared, case-insensitively.
    if (::CompareStringOrdinal(devicePath.data(), static_cast<int>(deviceName.size()), deviceName.data(),
                               static_cast<int>(deviceName.size()), TRUE) != CSTR_EQUAL)
        return {};
    std::wstring_view rest = devicePath.substr(deviceName.size());
    if (!rest.empty() && rest.front() != L'\\')
        return {};  // "\Device\HarddiskVolume10" is not on "\Device\HarddiskVolume1"
    return std::wstring(drive) + std::wstring(rest);
}

bool DevicePathToDosPath(std::wstring_view devicePath, std::wstring& dosPath)
{
    std::wstring drives;
    if (!ReadSizedText(drives, [](wchar_t* buffer, DWORD size) { return ::GetLogicalDriveStringsW(size, buffer); }))
        return false;
    // "C:\<null>D:\<null>" and the string's own null after it.
    for (const wchar_t* root = drives.c_str(); *root; root += std::wcslen(root) + 1) {
        // The root "C:\" is cut to "C:", the form QueryDosDeviceW takes and the one placed in
        // front of the rest of the path.
        std::wstring drive(root, std::min<size_t>(std::wcslen(root), 2));
        std::array<wchar_t, 1024> target{};
        // Drives whose device cannot be queried into 1024 characters are skipped.
        if (!::QueryDosDeviceW(drive.c_str(), target.data(), static_cast<DWORD>(target.size())))
            continue;
        // The view stops at the first null, so only the first name the drive maps to is compared.
        std::wstring path = ReplaceDevicePrefix(devicePath, target.data(), drive);
        if (!path.empty()) {
            dosPath = std::move(path);
            return true;
        }
    }
    ::SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
}

bool GetTempFile(std::wstring_view prefix, std::wstring& path)
{
    std::wstring folder;
    if (!ReadSizedText(folder, [](wchar_t* buffer, DWORD size) { return ::GetTempPathW(size, buffer); }))
        return false;
    std::array<wchar_t, MAX_PATH> file{};
    // Unique number 0 has the system choose the name and create the empty file.
    if (!::GetTempFileNameW(folder.c_str(), std::wstring(prefix).c_str(), 0, file.data()))
        return false;
    path = file.data();
    return true;
}

bool CopyFiles(const std::vector<std::wstring>& from, const std::wstring& to)
{
    if (from.empty())
        return true;
    std::wstring sources;
    std::wstring target;
    // The target also goes through MakePathList, so pTo gets a full path with the double null the
    // shell needs.
    if (!MakePathList(from, sources) || !MakePathList({to}, target))
        return false;
    return RunFileOperation(FO_COPY, sources, &target);
}

bool DeleteFiles(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return true;
    std::wstring list;
    if (!MakePathList(paths, list))
        return false;
    // Without FOF_ALLOWUNDO the shell deletes for good rather than into the recycle bin.
    return RunFileOperation(FO_DELETE, list, nullptr);
}
