#pragma once
// The program's log: a UTF-16 text file of time-stamped lines, one per event,
// written from any thread. The file is opened for each line and closed after
// it, so it can be viewed, copied or deleted while the program runs.

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>

#include "util/UniqueHandle.h"

class CIniFile;

class CQxLogFile {
public:
    enum class Severity {
        Comment = 0,      // " [C] " the user's own text, written literally
        Information = 1,  // " [I] "
        Error = 2,        // " [E] "
        Debug = 3,        // " [D] " only with the debug switch
        Warning = Error,
    };

    // Gives the current local time; tests replace it.
    using Clock = std::function<SYSTEMTIME()>;

    CQxLogFile();
    explicit CQxLogFile(Clock clock);
    CQxLogFile(const CQxLogFile&) = delete;
    CQxLogFile& operator=(const CQxLogFile&) = delete;

    // "Options\Log" of the program key.
    void LoadOptions();
    bool SaveOptions() const;
    // The same values in the section "Options\Log" of a configuration file.
    void LoadFromFile(const CIniFile& file);
    void SaveToFile(CIniFile& file) const;

    std::wstring GetFileName() const;
    void SetFileName(std::wstring fileName);
    bool IsEnabled() const { return m_enabled.load(); }
    void SetEnabled(bool enabled) { m_enabled.store(enabled); }
    bool IsAutoReset() const;
    void SetAutoReset(bool autoReset);
    SYSTEMTIME GetLastReset() const;
    bool IsDebug() const { return m_debug.load(); }
    void SetDebug(bool debug) { m_debug.store(debug); }

    // Opens and closes the file once, doing a due daily reset; tells whether
    // the file name is usable. A file that cannot be opened stops logging.
    bool Open();
    // Empties the file now (leaving only the byte-order mark).
    bool RequestReset();

    // Writes one line when logging is on (debug lines also need the debug
    // switch). The format takes Microsoft's wide conventions: "%s" is a wide
    // string. A comment's text is written as it is. True when the line was
    // written.
    bool Write(Severity severity, const wchar_t* format, ...);
    bool WriteV(Severity severity, const wchar_t* format, va_list args);
    // The same with a format from the string table.
    bool WriteId(Severity severity, UINT stringId, ...);

    // Shows the file in the user's text viewer.
    bool View() const;
    // Copies the file to the path (replacing a file that is there).
    bool Export(const std::wstring& target) const;

    // The time stamp of a line: the C runtime's "%c" of the current locale.
    static std::wstring FormatTime(const SYSTEMTIME& time);

private:
    bool ShouldWrite(Severity severity) const;
    bool WriteLine(Severity severity, const std::wstring& text);
    UniqueFile OpenLocked(const SYSTEMTIME& now);

    const Clock m_clock;
    mutable std::mutex m_lock;  // one line's open, write and close; the options below
    std::wstring m_fileName;
    bool m_autoReset = false;
    SYSTEMTIME m_lastReset{};
    bool m_resetRequested = false;
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_debug{false};
};

// The program's one log, shared by every subsystem.
CQxLogFile& QxLog();
