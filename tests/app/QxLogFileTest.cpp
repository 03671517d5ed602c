/*
 * Google Test cases for CQxLogFile, each run against a log file in a per-process temporary folder
 * and a sandboxed registry, with a clock lambda that returns the fixture's own now field so time
 * stamps are predictable. The fixture's Expected builds the exact file text from a byte-order mark
 * plus one FormatTime stamp per line, and ReadUtf16 turns the file's bytes back into UTF-16 units
 * for comparison. Tests drive Write, WriteId, RequestReset, Export and the registry options,
 * moving now between writes where the daily reset matters, and one test writes from four threads
 * and checks that every line arrives whole.
 */
#include "app/QxLogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "config/Registry.h"
#include "tests/support/RegistrySandbox.h"
#include "core/resource.h"

namespace {

namespace fs = std::filesystem;

// Builds a SYSTEMTIME from the given fields, leaving day of week and milliseconds zero so only the
// set fields matter.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

// Compares only the fields At sets, so a time read back with different milliseconds or day of week
// still counts as equal.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

// A temporary folder and registry company of this process, removed after
// each test, and a log whose clock the test sets.
class QxLogFileTest : public ::testing::Test {
protected:
    CRegistrySandbox m_registry{L"QuorvexLogTest"};

    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing one log.
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        m_folder = fs::temp_directory_path() / (L"qx-log-" + id);
        fs::create_directories(m_folder);
        path = (m_folder / L"quorvex.log").wstring();
        log.SetFileName(path);
        log.SetEnabled(true);
    }

    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_folder, ignored);
    }

    // The file as UTF-16 code units, byte-order mark included.
    static std::wstring ReadUtf16(const std::wstring& file)
    {
        std::ifstream in(fs::path(file), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::wstring units;
        // Each pair of bytes becomes one unit, low byte first; an odd trailing byte adds a '?' so
        // a torn unit makes the comparison fail instead of vanishing.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (bytes.size() % 2)
            units.push_back(L'?');
        return units;
    }

    std::wstring Contents() const { return ReadUtf16(path); }

    // What the file must hold: one byte-order mark, then each line stamped
    // with the current clock.
    std::wstring Expected(std::initializer_list<std::wstring> linesAfterStamp) const
    {
        std::wstring text(1, wchar_t(0xFEFF));
        for (const std::wstring& line : linesAfterStamp)
            text += CQxLogFile::FormatTime(now) + line + L"\r\n";
        return text;
    }

    SYSTEMTIME now = At(2024, 3, 5, 14, 7, 9);
    // The log asks this lambda for the time on each call, so assigning to now between writes
    // changes the stamp of the next line.
    CQxLogFile log{[this] { return now; }};
    std::wstring path;

private:
    fs::path m_folder;
};

TEST_F(QxLogFileTest, TimeStampIsTheRuntimeDateAndTimeOfTheLocale)
{
    // The tests run in the C locale.
    EXPECT_EQ(CQxLogFile::FormatTime(At(2024, 3, 5, 14, 7, 9)), L"03/05/24 14:07:09");
}

TEST_F(QxLogFileTest, WritesTaggedLinesAsUtf16WithOneByteOrderMark)
{
    EXPECT_TRUE(log.Write(CQxLogFile::Severity::Information, L"update %d of %s", 3, L"h\u00F6st.example"));
    EXPECT_TRUE(log.Write(CQxLogFile::Severity::Error, L"failed: %s (%u)", L"wide text", 12029u));
    EXPECT_TRUE(log.Write(CQxLogFile::Severity::Warning, L"a warning is an error"));
    // With no arguments the message is logged as it stands, so the percent signs stay literal.
    EXPECT_TRUE(log.Write(CQxLogFile::Severity::Comment, L"100% sure, %s %d"));
    EXPECT_EQ(Contents(), Expected({L" [I] update 3 of h\u00F6st.example",
                                    L" [E] failed: wide text (12029)",
                                    L" [E] a warning is an error",
                                    L" [C] 100% sure, %s %d"}));
}

TEST_F(QxLogFileTest, DebugLinesOnlyWithTheDebugSwitch)
{
    // Debug lines are dropped and Write reports false until SetDebug(true).
    EXPECT_FALSE(log.Write(CQxLogFile::Severity::Debug, L"hidden"));
    log.SetDebug(true);
    EXPECT_TRUE(log.Write(CQxLogFile::Severity::Debug, L"shown %s", L"now"));
    EXPECT_EQ(Contents(), Expected({L" [D] shown now"}));
}

TEST_F(QxLogFileTest, DisabledLogTouchesNoFile)
{
    log.SetEnabled(false);
    EXPECT_FALSE(log.Write(CQxLogFile::Severity::Error, L"lost"));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(QxLogFileTest, StringTableFormats)
{
    EXPECT_TRUE(log.WriteId(CQxLogFile::Severity::Information, IDS_LOG_STARTING, L"1.0.0"));
    EXPECT_TRUE(log.WriteId(CQxLogFile::Severity::Information, IDS_LOG_SHUTTING_DOWN));
    // An id with no string in the table makes WriteId return false, and nothing is added to the
    // file.
    EXPECT_FALSE(log.WriteId(CQxLogFile::Severity::Information, 59999)) << "no such string";
    EXPECT_EQ(Contents(), Expected({L" [I] Quorvex 1.0.0 is starting up...",
                                    L" [I] Quorvex is shutting down..."}));
}

TEST_F(QxLogFileTest, AutoResetEmptiesOnTheFirstLineOfANewDayThenAppends)
{
    const char oldLine[] = "\xFF\xFE" "o\0l\0d\0\r\0\n\0";
    std::ofstream(fs::path(path), std::ios::binary).write(oldLine, sizeof oldLine - 1);
    const std::wstring old = Contents();
    ASSERT_EQ(old, L"\xFEFFold\r\n");
    const std::wstring section = L"Options\\Log";
    CRegistry::WriteString(section, L"FileName", path);
    CRegistry::WriteNumber(section, L"Enabled", 1);
    CRegistry::WriteNumber(section, L"AutoReset", 1);
    // The last reset is early on 5 March, so a write at 23:59:59 the same day appends, and the
    // first write on 6 March empties the file.
    CRegistry::WriteTime(section, L"LastReset", At(2024, 3, 5, 0, 0, 1));
    CQxLogFile loaded([this] { return now; });
    loaded.LoadOptions();

    now = At(2024, 3, 5, 23, 59, 59);
    EXPECT_TRUE(loaded.Write(CQxLogFile::Severity::Information, L"same day"));
    EXPECT_EQ(Contents(), old + CQxLogFile::FormatTime(now) + L" [I] same day\r\n");

    now = At(2024, 3, 6, 0, 0, 2);
    EXPECT_TRUE(loaded.Write(CQxLogFile::Severity::Information, L"after midnight"));
    // Only the first line of the new day resets; "later" is appended after "after midnight".
    EXPECT_TRUE(loaded.Write(CQxLogFile::Severity::Information, L"later"));
    EXPECT_EQ(Contents(), Expected({L" [I] after midnight", L" [I] later"}));
    // The reset stores its time both in the registry and in the object.
    EXPECT_TRUE(SameTime(CRegistry::ReadTime(section, L"LastReset"), now));
    EXPECT_TRUE(SameTime(loaded.GetLastReset(), now));

    loaded.SetAutoReset(false);
    now = At(2024, 3, 7, 9, 0, 0);
    EXPECT_TRUE(loaded.Write(CQxLogFile::Severity::Information, L"kept"));
    // Only lengths are compared: the first two lines carry the 6 March stamp while Expected stamps
    // all three with 7 March, and the two stamps have the same length, so this shows that nothing
    // was cleared.
    EXPECT_EQ(Contents().size(), Expected({L" [I] after midnight", L" [I] later", L" [I] kept"}).size());
}

TEST_F(QxLogFileTest, RequestResetLeavesOnlyTheByteOrderMark)
{
    log.Write(CQxLogFile::Severity::Information, L"one");
    EXPECT_TRUE(log.RequestReset());
    // After a reset the file holds only the byte-order mark, one unit long.
    EXPECT_EQ(Contents(), std::wstring(1, wchar_t(0xFEFF)));
    EXPECT_TRUE(SameTime(CRegistry::ReadTime(L"Options\\Log", L"LastReset"), now));
    log.Write(CQxLogFile::Severity::Information, L"two");
    EXPECT_EQ(Contents(), Expected({L" [I] two"}));
}

TEST_F(QxLogFileTest, UnusablePathTurnsLoggingOffAfterTheFirstAttempt)
{
    const fs::path missing = fs::path(path).parent_path() / L"missing";
    const std::wstring inMissing = (missing / L"quorvex.log").wstring();
    log.SetFileName(inMissing);
    // The folder does not exist, so the open fails and the log turns itself off.
    EXPECT_FALSE(log.Write(CQxLogFile::Severity::Error, L"first"));
    EXPECT_FALSE(log.IsEnabled());

    fs::create_directories(missing);
    // Creating the folder later does not help: a disabled log makes no new attempt and creates no
    // file.
    EXPECT_FALSE(log.Write(CQxLogFile::Severity::Error, L"second"));
    EXPECT_FALSE(fs::exists(inMissing)) << "no further attempt";
}

TEST_F(QxLogFileTest, DeletedFileIsCreatedAgainWithByteOrderMark)
{
    log.Write(CQxLogFile::Severity::Information, L"before");
    // The delete succeeds only if the log holds no handle between writes.
    ASSERT_TRUE(DeleteFileW(path.c_str())) << "the file must be closed between lines";
    // The next write creates the file again and starts it with a new byte-order mark.
    EXPECT_TRUE(log.Write(CQxLogFile::Severity::Information, L"after"));
    EXPECT_EQ(Contents(), Expected({L" [I] after"}));
}

TEST_F(QxLogFileTest, FileHeldByAnotherWriterIsNotShared)
{
    log.Write(CQxLogFile::Severity::Information, L"line");
    // Another reader, even one allowing writes, does not block the log between lines.
    UniqueFile reader(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(reader) << "readers are welcome between lines";
    reader.reset();
    UniqueFile writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    // While another handle has write access, the log's own open fails, and the log disables itself
    // just as it does for a bad path.
    EXPECT_FALSE(log.Write(CQxLogFile::Severity::Information, L"while another program writes"));
    EXPECT_FALSE(log.IsEnabled());
}

TEST_F(QxLogFileTest, ConcurrentWritersGiveWholeLines)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 100;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i)
                log.Write(CQxLogFile::Severity::Information, L"writer %d line %03d %s", t, i, L"end");
        });
    for (std::thread& writer : writers)
        writer.join();

    const std::wstring text = Contents();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], wchar_t(0xFEFF));
    const std::wstring stamp = CQxLogFile::FormatTime(now) + L" [I] writer ";
    // next[t] is the index expected for thread t's next line, so lines of one thread must appear
    // in order and none may be missing or repeated.
    int next[kThreads] = {};
    size_t pos = 1;
    int lines = 0;
    while (pos < text.size()) {
        const size_t end = text.find(L"\r\n", pos);
        ASSERT_NE(end, std::wstring::npos) << "unterminated line";
        const std::wstring line = text.substr(pos, end - pos);
        // Each line must begin with the full stamp and tag; a line split by another thread's write
        // would fail here.
        ASSERT_EQ(line.rfind(stamp, 0), 0u) << "broken line: " << testing::PrintToString(line);
        const int t = std::stoi(line.substr(stamp.size()));
        ASSERT_TRUE(t >= 0 && t < kThreads);
        wchar_t expected[64];
        swprintf(expected, 64, L"%d line %03d end", t, next[t]++);
        EXPECT_EQ(line.substr(stamp.size()), expected);
        pos = end + 2;
        ++lines;
    }
    // Four threads times 100 lines gives 400 whole lines.
    EXPECT_EQ(lines, kThreads * kLines);
}

TEST_F(QxLogFileTest, ExportCopiesTheLogOverAnExistingFile)
{
    log.Write(CQxLogFile::Severity::Information, L"exported");
    const std::wstring target = (fs::path(path).parent_path() / L"copy.txt").wstring();
    // The target starts out longer than the log, so an equal read-back shows that it was replaced,
    // not just overwritten at the front.
    std::ofstream(fs::path(target)) << "older and longer content than the log";
    EXPECT_TRUE(log.Export(target));
    EXPECT_EQ(ReadUtf16(target), Contents());

    log.SetFileName((fs::path(path).parent_path() / L"none.log").wstring());
    // Exporting from a log file that does not exist fails.
    EXPECT_FALSE(log.Export(target));
}

TEST_F(QxLogFileTest, OptionsRoundTripThroughTheRegistry)
{
    log.SetAutoReset(true);
    // RequestReset stamps the last reset with now, which the loaded copy must return.
    log.RequestReset();  // sets the last reset
    ASSERT_TRUE(log.SaveOptions());

    // The default-constructed log gets every option from LoadOptions, which reads the sandboxed
    // registry.
    CQxLogFile loaded;
    loaded.LoadOptions();
    EXPECT_EQ(loaded.GetFileName(), path);
    EXPECT_TRUE(loaded.IsEnabled());
    EXPECT_TRUE(loaded.IsAutoReset());
    EXPECT_TRUE(SameTime(loaded.GetLastReset(), now));

    log.SetEnabled(false);
    log.SetAutoReset(false);
    ASSERT_TRUE(log.SaveOptions());
    // Loading again into the same object replaces the values it read the first time.
    loaded.LoadOptions();
    EXPECT_FALSE(loaded.IsEnabled());
    EXPECT_FALSE(loaded.IsAutoReset());
}

}  // namespace
