/*
 * Keeps a configuration file in memory as a list of sections. Read replaces them with the parsed
 * file, Write formats them with a time stamp and a version text and puts them on disk, and the Get
 * and Set methods read and change keys in between. Numbers, binary values, times and passwords are
 * all kept as text, converted through CIniText and CRegistry. Each accessor comes in two forms:
 * one names the section, and the other uses the current CFileSection path.
 */
#include "config/IniFile.h"

#include <algorithm>
#include <system_error>

#include "config/Registry.h"
#include "config/Section.h"
#include "util/FormatText.h"
#include "util/UniqueHandle.h"

namespace {

// A configuration file is a few kilobytes; refuse to load anything absurd.
constexpr DWORD kMaxFileBytes = 64 * 1024 * 1024;

[[noreturn]] void ThrowLastError(const char* what)
{
    // GetLastError is read at the throw, so a caller whose cleanup may change it must restore the
    // error first.
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

}  // namespace

CIniFile::CIniFile(std::wstring path) : m_path(std::move(path)) {}

bool CIniFile::Read()
{
    // The sections are cleared before the open, so a failed read leaves the file with no content
    // rather than the old content.
    m_sections.clear();
    UniqueFile file(CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    // A missing or unopenable file answers false, not an exception, unlike Write.
    if (!file)
        return false;
    LARGE_INTEGER size{};
    // The size limit also keeps the byte count within the DWORD passed to ReadFile.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxFileBytes)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips ReadFile and is parsed as empty text; a short read counts as a failure.
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return false;
    // The bytes are decoded to text first, then parsed into m_sections, and the parse decides the
    // answer.
    return CIniText::Parse(CIniText::Decode(bytes), m_sections);
}

void CIniFile::Write(std::wstring_view versionText) const
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::vector<uint8_t> bytes =
        CIniText::Encode(CIniText::Format(m_sections, FormatSystemTime(now, L"%c"), versionText));

    // Written beside the target and then moved over it, so that a failure
    // never leaves a damaged file where a good one was.
    const std::wstring temporary = m_path + L".tmp";
    {
        // CREATE_ALWAYS overwrites a leftover temporary file, and share mode 0 keeps other opens
        // out while it is written.
        UniqueFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            ThrowLastError("cannot create the configuration file");
        DWORD written = 0;
        // A short write fails like an error, and the flush puts the bytes on disk before the move
        // can replace the target.
        if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file.get())) {
            // The error is saved first because closing and deleting can change it, and it is then
            // set back for ThrowLastError.
            const DWORD error = GetLastError();
            // The handle is closed before DeleteFileW, since it was opened without delete sharing.
            file.reset();
            DeleteFileW(temporary.c_str());
            SetLastError(error);
            ThrowLastError("cannot write the configuration file");
        }
    }
    // The target is replaced in one move; MOVEFILE_WRITE_THROUGH makes the call return only after
    // the move is flushed to disk.
    if (!MoveFileExW(temporary.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        SetLastError(error);
        ThrowLastError("cannot replace the configuration file");
    }
}

CIniSection* CIniFile::GetSection(std::wstring_view name) const
{
    return CIniText::Find(m_sections, name);
}

CIniSection& CIniFile::AddSection(std::wstring_view name)
{
    // An existing section of that name is returned, so a name never appears twice; a new one is
    // appended at the end of the list.
    if (CIniSection* section = GetSection(name))
        return *section;
    return *m_sections.emplace_back(std::make_unique<CIniSection>(std::wstring(name)));
}

void CIniFile::RemoveSection(std::wstring_view name)
{
    // Erases by pointer, the exact section GetSection found; an unknown name changes nothing.
    if (const CIniSection* section = GetSection(name))
        std::erase_if(m_sections, [section](const auto& candidate) { return candidate.get() == section; });
}

const std::wstring* CIniFile::Find(std::wstring_view section, std::wstring_view key) const
{
    const CIniSection* found = GetSection(section);
    // Null when either the section or the key is absent, which is when the getters fall back to
    // their defaults.
    return found ? found->Find(key) : nullptr;
}

std::wstring CIniFile::GetString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue) const
{
    const std::wstring* value = Find(section, key);
    return value ? *value : std::wstring(defaultValue);
}

int CIniFile::GetInteger(std::wstring_view section, std::wstring_view key, int defaultValue) const
{
    const std::wstring* value = Find(section, key);
    // The default applies only to a missing key; a present key's text is always handed to
    // ParseInteger.
    return value ? CIniText::ParseInteger(*value) : defaultValue;
}

std::vector<BYTE> CIniFile::GetBinary(std::wstring_view section, std::wstring_view key) const
{
    const std::wstring* value = Find(section, key);
    return value ? CIniText::DecodeBinary(*value) : std::vector<BYTE>{};
}

bool CIniFile::GetTime(std::wstring_view section, std::wstring_view key, SYSTEMTIME& time) const
{
    const std::vector<BYTE> bytes = GetBinary(section, key);
    // Only a value exactly the size of a FILETIME counts; anything else, a missing key included,
    // leaves time unchanged and answers false.
    if (bytes.size() != sizeof(FILETIME))
        return false;
    time = CRegistry::TimeFromBytes(bytes);
    return true;
}

std::wstring CIniFile::GetPassword(std::wstring_view section, std::wstring_view key) const
{
    const std::vector<BYTE> bytes = GetBinary(section, key);
    // An empty or missing value gives an empty password without decrypting anything.
    return bytes.empty() ? std::wstring() : CRegistry::DecryptPassword(bytes);
}

void CIniFile::SetString(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    // Setting a key in a section that does not exist creates the section.
    AddSection(section).Set(key, value);
}

void CIniFile::SetInteger(std::wstring_view section, std::wstring_view key, int value)
{
    SetString(section, key, CIniText::FormatInteger(value));
}

void CIniFile::SetBinary(std::wstring_view section, std::wstring_view key, const std::vector<BYTE>& bytes)
{
    SetString(section, key, CIniText::EncodeBinary(bytes));
}

void CIniFile::SetTime(std::wstring_view section, std::wstring_view key, const SYSTEMTIME& time)
{
    SetBinary(section, key, CRegistry::TimeToBytes(time));
}

void CIniFile::SetPassword(std::wstring_view section, std::wstring_view key, std::wstring_view password)
{
    // An empty password is stored as an empty value rather than encrypted, which GetPassword reads
    // back as empty.
    SetBinary(section, key, password.empty() ? std::vector<BYTE>{} : CRegistry::EncryptPassword(password));
}

std::wstring CIniFile::GetString(std::wstring_view key, std::wstring_view defaultValue) const
{
    // The short forms take the section from CFileSection::GetCurrentPath at the moment of the
    // call.
    return GetString(CFileSection::GetCurrentPath(), key, defaultValue);
}

int CIniFile::GetInteger(std::wstring_view key, int defaultValue) const
{
    return GetInteger(CFileSection::GetCurrentPath(), key, defaultValue);
}

std::vector<BYTE> CIniFile::GetBinary(std::wstring_view key) const
{
    return GetBinary(CFileSection::GetCurrentPath(), key);
}

bool CIniFile::GetTime(std::wstring_view key, SYSTEMTIME& time) const
{
    return GetTime(CFileSection::GetCurrentPath(), key, time);
}

std::wstring CIniFile::GetPassword(std::wstring_view key) const
{
    return GetPassword(CFileSection::GetCurrentPath(), key);
}

void CIniFile::SetString(std::wstring_view key, std::wstring_view value)
{
    SetString(CFileSection::GetCurrentPath(), key, value);
}

void CIniFile::SetInteger(std::wstring_view key, int value)
{
    SetInteger(CFileSection::GetCurrentPath(), key, value);
}

void CIniFile::SetBinary(std::wstring_view key, const std::vector<BYTE>& bytes)
{
    SetBinary(CFileSection::GetCurrentPath(), key, bytes);
}

void CIniFile::SetTime(std::wstring_view key, const SYSTEMTIME& time)
{
    SetTime(CFileSection::GetCurrentPath(), key, time);
}

void CIniFile::SetPassword(std::wstring_view key, std::wstring_view password)
{
    SetPassword(CFileSection::GetCurrentPath(), key, password);
}
