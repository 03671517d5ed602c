#pragma once
// The texts of the download progress window, from the templates of the
// string table: sizes ("%.1f GB", "%.1f MB", "%.1f KB", "%d Bytes"), the
// time left ("%d hr ", "%d min ", "%d sec "), the share done, the amount
// copied and the rate. The templates' placeholders (%s, %d, %.1f) are
// filled in order; "%%" is a percent sign; anything else stays as written.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct DownloadTexts {
    std::wstring gigabytes = L"%.1f GB";
    std::wstring megabytes = L"%.1f MB";
    std::wstring kilobytes = L"%.1f KB";
    std::wstring bytes = L"%d Bytes";
    std::wstring hours = L"%d hr ";
    std::wstring minutes = L"%d min ";
    std::wstring seconds = L"%d sec ";
    std::wstring percent = L"%d%% of %s completed";
    std::wstring timeLeft = L"%sleft (%s of %s copied)";
    std::wstring sizeUnknown = L"n/a (%s copied)";
    std::wstring perSecond = L"/Sec";
    std::wstring fromHost = L"%s from %s";
    std::wstring toFolder = L"%s to temporary folder...";
    std::wstring packageNumber = L"%d of %d";
};

class CDownloadProgressText {
public:
    explicit CDownloadProgressText(DownloadTexts texts = {}) : m_texts(std::move(texts)) {}

    std::wstring Size(uint64_t bytes) const;
    std::wstring TimeLeft(uint64_t seconds) const;
    // "4 of 10 MB completed"; empty when the size is unknown (0).
    std::wstring Done(uint64_t received, uint64_t size) const;
    // The time left and the amount copied; without a size or a rate yet,
    // the amount copied alone.
    std::wstring Remaining(uint64_t received, uint64_t size, double bytesPerSecond) const;
    // "1.5 MB/Sec"; empty before there is a rate.
    std::wstring Rate(double bytesPerSecond) const;
    std::wstring Source(std::wstring_view url) const;
    std::wstring Extracting(std::wstring_view url) const;
    std::wstring Package(size_t number, size_t count) const;

    // 0 to 100; 0 when the size is unknown.
    static int Percent(uint64_t received, uint64_t size);
    // The file name and the host of an address ("https://h:1/a/b.cab?x"
    // gives "b.cab" and "h").
    static std::wstring FileName(std::wstring_view url);
    static std::wstring Host(std::wstring_view url);
    // The template with its placeholders replaced by the values in order.
    static std::wstring Fill(std::wstring_view format, std::initializer_list<std::wstring_view> values);

private:
    DownloadTexts m_texts;
};
