#pragma once
// Files and folders: the program's data folders, its own files, path forms
// and whole-file operations.
//
// The functions answer false on failure and leave the reason in the
// thread's last-error value.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

enum class AppDataKind {
    Local = 0,     // the user's local application data
    Roaming = 1,   // the user's roaming application data
    AllUsers = 2,  // the application data shared by all users
};

// The folder "<known folder>\<company>\<product>" with the company and the
// product name of this program's version resource, created when missing (an
// existing folder is no error). Fails when the program carries no version
// resource.
bool GetAppDataFolder(AppDataKind kind, std::wstring& path);

// The same for a given company and product name (made safe as folder names
// with MakeCompanyFolderName and MakeFolderName). Fails with
// ERROR_INVALID_NAME when a name leaves nothing usable.
bool GetAppDataFolder(AppDataKind kind, std::wstring_view company, std::wstring_view product,
                      std::wstring& path);

// A text as one folder name: characters that Windows refuses in names become
// '_', blanks and dots at either end are dropped (Windows drops trailing ones
// itself), and a reserved device name ("CON", "LPT1"...) gets a '_' appended.
// Empty when nothing is left.
std::wstring MakeFolderName(std::wstring_view text);

// A company name as a folder name: cut at the first of ',', ';' and '('
// ("Brenmoor, Inc." -> "Brenmoor", "Brenmoor (Europe)" -> "Brenmoor"), then
// MakeFolderName (which drops the dot of "Brenmoor Ltd.").
std::wstring MakeCompanyFolderName(std::wstring_view company);

// The full path of a module's file (nullptr: this program).
bool GetModulePath(HMODULE module, std::wstring& path);

// The system directory ("C:\Windows\System32"); empty on failure.
std::wstring GetSystemFolder();

// A relative name taken relative to the program's folder; an absolute name
// as it is.
bool GetProgramFile(std::wstring_view name, std::wstring& path);

// program empty: this program's full path. Otherwise the default value of
// the program's key under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion\App Paths", quotes removed and
// environment variables expanded.
bool FindAppPath(std::wstring_view program, std::wstring& path);

// The text without any double quotes.
std::wstring RemoveQuotes(std::wstring_view text);

// Environment variables expanded ("%TEMP%\x").
bool ExpandEnvironment(std::wstring_view text, std::wstring& expanded);

// Environment variables expanded, then made absolute against the current
// directory in canonical form ("." and ".." resolved); drive and UNC paths
// keep their root.
bool MakeFullPath(std::wstring_view path, std::wstring& fullPath);

// "\Device\HarddiskVolume2\dir\file" -> "C:\dir\file", by matching the
// device name of each logical drive. Fails with ERROR_PATH_NOT_FOUND when no
// drive matches.
bool DevicePathToDosPath(std::wstring_view devicePath, std::wstring& dosPath);

// When devicePath lies on the device deviceName (the whole name, followed by
// a backslash or nothing), the path with the device replaced by drive ("C:").
// Empty otherwise.
std::wstring ReplaceDevicePrefix(std::wstring_view devicePath, std::wstring_view deviceName,
                                 std::wstring_view drive);

// Creates a new, empty file with a unique name beginning with prefix in the
// temporary folder ("upg" -> "%TEMP%\upg1A2B.tmp").
bool GetTempFile(std::wstring_view prefix, std::wstring& path);

// Copies files (wildcards allowed) into the folder or onto the file to,
// through the shell, without asking or showing anything; existing files are
// replaced. Relative paths are taken against the current directory. Nothing
// to copy is success. Fails with the shell's result code as the last error,
// or ERROR_CANCELLED when the shell gave up part of the work.
bool CopyFiles(const std::vector<std::wstring>& from, const std::wstring& to);

// Deletes files or folders (with their contents) through the shell, without
// asking or showing anything, as CopyFiles. Nothing to delete is success.
bool DeleteFiles(const std::vector<std::wstring>& paths);
