/*
 * Keeps a log file whose options come from the registry or a configuration file, under one mutex
 * that also covers each line's write. A line is written only while logging is on and, for debug
 * lines, when the debug switch is set too. Each line opens the file through OpenLocked, which
 * empties the file when a reset is pending or the date has changed under auto-reset, then appends
 * a time stamp, a severity tag and the text. A file that cannot be opened turns logging off. View
 * hands the file to the shell, then to the registered text viewer, then to Notepad.
 */
#include "app/QxLogFile.h"

#include <shellapi.h>

#include <cwchar>
#include <ctime>
#include <string_view>
#include <vector>

#include "app/OpenCommand.h"
#include "config/IniFile.h"
#include "config/Registry.h"
#include "util/FormatText.h"
#include "util/Resources.h"

namespace {

constexpr std::wstring_view kSection = L"Options\\Log";
constexpr wchar_t kByteOrderMark = 0xFEFF;

SYSTEMTIME LocalTimeNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

const wchar_t* Tag(CQxLogFile::Severity severity)
{
    switch (severity) {
    case CQxLogFile::Severity::Comment:
        return L" [C] ";
    case CQxLogFile::Severity::Information:
        return L" [I] ";
    case CQxLogFile::Severity::Debug:
        return L" [D] ";
    default:
        // Error and Warning share one value, so both get " [E] ".
        return L" [E] ";
    }
}

bool WriteText(HANDLE file, std::wstring_view text)
{
    // wchar_t is UTF-16 little-endian here: the characters are the file's bytes.
    const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    DWORD written = 0;
    return WriteFile(file, text.data(), bytes, &written, nullptr) && written == bytes;
}

// An empty file (new or emptied) starts with the byte-order mark; other
// files are appended to.
bool PrepareForAppending(HANDLE file)
{
    // The file is opened without FILE_APPEND_DATA, so the pointer must be moved to the end before
    // each write.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        return false;
    if (size.QuadPart == 0)
        return WriteText(file, std::wstring_view(&kByteOrderMark, 1));
    const LARGE_INTEGER zero{};
    return SetFilePointerEx(file, zero, nullptr, FILE_END) != FALSE;
}

std::wstring ReadClassesString(const wchar_t* subKey)
{
    DWORD bytes = 0;
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(HKEY_CLASSES_ROOT, subKey, nullptr, flags, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return {};
    // The extra character makes sure a terminator is there even if the stored value lacks one.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    // The value is read a second time, so it may have grown in between; a failed read then gives
    // an empty string.
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CLASSES_ROOT, subKey, nullptr, flags, nullptr, buffer.data(), &bytes) != ERROR_SUCCESS)
        return {};
    return std::wstring(buffer.data());
}

std::wstring ExpandEnvironment(const std::wstring& text)
{
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    // Expansion can fail, and then the text is used unexpanded.
    if (length == 0)
        return text;
    std::vector<wchar_t> buffer(length);
    if (ExpandEnvironmentStringsW(text.c_str(), buffer.data(), length) == 0)
        return text;
    return std::wstring(buffer.data());
}

// The program that opens ".txt" files, without its file argument; empty
// when none is registered.
std::wstring RegisteredTextViewer()
{
    const std::wstring fileType = ReadClassesString(L".txt");
    if (fileType.empty())
        return {};
    const std::wstring command = ReadClassesString((fileType + L"\\shell\\open\\command").c_str());
    // RRF_NOEXPAND keeps a REG_EXPAND_SZ value raw, so its variables are expanded here, after the
    // file argument is taken off.
    return ExpandEnvironment(CommandWithoutFileArgument(command));
}

// Takes the command line by value because CreateProcessW may write into its buffer.
bool StartProgram(std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // Both handles are closed on return; the started program is not waited for.
    UniqueKernelHandle thread(process.hThread);
    UniqueKernelHandle started(process.hProcess);
    return true;
}

}  // namespace

CQxLogFile& QxLog()
{
    // The local static is built on its first call, and C++ makes that first build thread-safe.
    static CQxLogFile log;
    return log;
}

CQxLogFile::CQxLogFile() : CQxLogFile(LocalTimeNow)
{
}

CQxLogFile::CQxLogFile(Clock clock) : m_clock(std::move(clock))
{
}

void CQxLogFile::LoadOptions()
{
    std::lock_guard lock(m_lock);
    m_fileName = CRegistry::ReadString(kSection, L"FileName", L"");
    m_enabled.store(CRegistry::ReadNumber(kSection, L"Enabled", 0) != 0);
    m_autoReset = CRegistry::ReadNumber(kSection, L"AutoReset", 0) != 0;
    m_lastReset = CRegistry::ReadTime(kSection, L"LastReset");
}

bool CQxLogFile::SaveOptions() const
{
    std::lock_guard lock(m_lock);
    bool saved = CRegistry::WriteString(kSection, L"FileName", m_fileName);
    // Each write is called before "&& saved", so a failed write does not skip the ones after it.
    saved = CRegistry::WriteNumber(kSection, L"Enabled", m_enabled.load() ? 1 : 0) && saved;
    saved = CRegistry::WriteNumber(kSection, L"AutoReset", m_autoReset ? 1 : 0) && saved;
    return CRegistry::WriteTime(kSection, L"LastReset", m_lastReset) && saved;
}

void CQxLogFile::LoadFromFile(const CIniFile& file)
{
    std::lock_guard lock(m_lock);
    m_enabled.store(file.GetInteger(kSection, L"Enabled", 0) != 0);
    m_autoReset = file.GetInteger(kSection, L"AutoReset", 0) != 0;
    m_fileName = file.GetString(kSection, L"FileName", L"");
    // A missing LastReset leaves a cleared stamp that matches no real date, so with auto-reset on,
    // the next open empties the file.
    m_lastReset = SYSTEMTIME{};
    file.GetTime(kSection, L"LastReset", m_lastReset);
}

void CQxLogFile::SaveToFile(CIniFile& file) const
{
    std::lock_guard lock(m_lock);
    file.SetInteger(kSection, L"Enabled", m_enabled.load() ? 1 : 0);
    file.SetInteger(kSection, L"AutoReset", m_autoReset ? 1 : 0);
    file.SetString(kSection, L"FileName", m_fileName);
    file.SetTime(kSection, L"LastReset", m_lastReset);
}

std::wstring CQxLogFile::GetFileName() const
{
    std::lock_guard lock(m_lock);
    return m_fileName;
}

void CQxLogFile::SetFileName(std::wstring fileName)
{
    std::lock_guard lock(m_lock);
    m_fileName = std::move(fileName);
}

bool CQxLogFile::IsAutoReset() const
{
    std::lock_guard lock(m_lock);
    return m_autoReset;
}

void CQxLogFile::SetAutoReset(bool autoReset)
{
    std::lock_guard lock(m_lock);
    m_autoReset = autoReset;
}

SYSTEMTIME CQxLogFile::GetLastReset() const
{
    std::lock_guard lock(m_lock);
    return m_lastReset;
}

bool CQxLogFile::Open()
{
    std::lock_guard lock(m_lock);
    return static_cast<bool>(OpenLocked(m_clock()));
}

bool CQxLogFile::RequestReset()
{
    {
        std::lock_guard lock(m_lock);
        // The flag is set under the lock, which is then released, because Open takes the same
        // lock.
        m_resetRequested = true;
    }
    return Open();
}

bool CQxLogFile::Write(Severity severity, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool written = WriteV(severity, format, args);
    va_end(args);
    return written;
}

bool CQxLogFile::WriteV(Severity severity, const wchar_t* format, va_list args)
{
    if (!ShouldWrite(severity))
        return false;
    // A comment's text is never passed to the formatter, so a "%" in it is written as it is.
    const std::wstring text = severity == Severity::Comment ? std::wstring(format)
                                                            : FormatTextV(format, args);
    return WriteLine(severity, text);
}

bool CQxLogFile::WriteId(Severity severity, UINT stringId, ...)
{
    const std::wstring format = LoadResourceString(stringId);
    if (format.empty())
        return false;
    va_list args;
    va_start(args, stringId);
    const bool written = WriteV(severity, format.c_str(), args);
    va_end(args);
    return written;
}

bool CQxLogFile::ShouldWrite(Severity severity) const
{
    return m_enabled.load() && (severity != Severity::Debug || m_debug.load());
}

bool CQxLogFile::WriteLine(Severity severity, const std::wstring& text)
{
    std::lock_guard lock(m_lock);
    // Checked again under the lock because another thread may have turned logging off after
    // ShouldWrite; reading the clock under the lock keeps lines in time order.
    if (!m_enabled.load())
        return false;
    const SYSTEMTIME now = m_clock();
    UniqueFile file = OpenLocked(now);
    if (!file)
        return false;
    return WriteText(file.get(), FormatTime(now) + Tag(severity) + text + L"\r\n");
}

UniqueFile CQxLogFile::OpenLocked(const SYSTEMTIME& now)
{
    // For example, with auto-reset on, a last reset on 3 May and now on 4 May, CREATE_ALWAYS
    // empties the file, the byte-order mark is written again, and 4 May is stored as the last
    // reset.
    if (m_autoReset && !SameDate(now, m_lastReset))
        m_resetRequested = true;
    const bool reset = m_resetRequested;
    // Other programs may read the log while a line is written, but not write.
    UniqueFile file(CreateFileW(m_fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                reset ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || !PrepareForAppending(file.get())) {
        // The flag is reset only on success, so a reset still pending is tried again if logging is
        // turned back on.
        m_enabled.store(false);
        return UniqueFile();
    }
    if (reset) {
        m_resetRequested = false;
        m_lastReset = now;
        CRegistry::WriteTime(kSection, L"LastReset", now);
    }
    return file;
}

bool CQxLogFile::View() const
{
    const std::wstring fileName = GetFileName();
    const auto shown = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", fileName.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32.
    if (shown > 32)
        return true;
    // The quotes keep a path with spaces as one argument.
    const std::wstring argument = L" \"" + fileName + L"\"";
    const std::wstring viewer = RegisteredTextViewer();
    if (!viewer.empty() && StartProgram(viewer + argument))
        return true;
    return StartProgram(L"notepad" + argument);
}

bool CQxLogFile::Export(const std::wstring& target) const
{
    // Under the lock, so that the copy never ends in a half-written line.
    std::lock_guard lock(m_lock);
    // FALSE lets an existing target be overwritten.
    return CopyFileW(m_fileName.c_str(), target.c_str(), FALSE) != FALSE;
}

std::wstring CQxLogFile::FormatTime(const SYSTEMTIME& time)
{
    // Follows the C runtime locale, which the application sets to the user's at start.
    return FormatSystemTime(time, L"%c");
}
