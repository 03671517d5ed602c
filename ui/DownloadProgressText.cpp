/*
 * Turns byte counts, seconds, rates and download addresses into the progress window's texts. Each
 * public method works out its values and hands them to Fill, which puts them in order into a
 * template from DownloadTexts. Sizes use 1024-based units with one decimal. Addresses are taken
 * apart by plain string searches.
 */
#include "ui/DownloadProgressText.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace {

constexpr uint64_t kKilobyte = 1024;
constexpr uint64_t kMegabyte = kKilobyte * 1024;
constexpr uint64_t kGigabyte = kMegabyte * 1024;

std::wstring OneDecimal(double value)
{
    wchar_t text[64];
    // Example: 1.5 gives "1.5". A failed format gives an empty string.
    const int length = std::swprintf(text, 64, L"%.1f", value);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

// The part of the address between the scheme and the path.
std::wstring_view Authority(std::wstring_view url)
{
    const size_t scheme = url.find(L"://");
    std::wstring_view rest = scheme == std::wstring_view::npos ? url : url.substr(scheme + 3);
    return rest.substr(0, rest.find_first_of(L"/?#"));
}

}  // namespace

std::wstring CDownloadProgressText::Fill(std::wstring_view format, std::initializer_list<std::wstring_view> values)
{
    std::wstring text;
    auto next = values.begin();
    // Example: "%d%% of %s completed" with {"40", "10.0 MB"} works out as follows. %d takes "40",
    // %% gives '%', and %s takes "10.0 MB", giving "40% of 10.0 MB completed". A '%' at the very
    // end is copied as it is.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        if (format[i + 1] == L'%') {
            text += L'%';
            ++i;
            continue;
        }
        // A placeholder: flags, width and precision, then its letter.
        size_t end = i + 1;
        // Skips digits, '.' and '-' so that "%.1f" is recognized. Width and precision are not
        // applied; the value goes in as given.
        while (end < format.size() && (format[end] == L'.' || format[end] == L'-' || (format[end] >= L'0' && format[end] <= L'9')))
            ++end;
        if (end < format.size() && (format[end] == L's' || format[end] == L'd' || format[end] == L'f' ||
                                    format[end] == L'u')) {
            // A placeholder with no value left is dropped, and values beyond the last placeholder
            // are ignored.
            if (next != values.end())
                text += *next++;
            i = end;
            continue;
        }
        // Any other letter makes no placeholder: the '%' is copied here, and the characters after
        // it are copied by the following iterations.
        text += format[i];
    }
    return text;
}

std::wstring CDownloadProgressText::Size(uint64_t bytes) const
{
    const double value = static_cast<double>(bytes);
    // 1536 bytes gives "1.5 KB", while exactly 1024 bytes shows as "1024 Bytes".
    if (bytes >= kGigabyte)
        return Fill(m_texts.gigabytes, {OneDecimal(value / kGigabyte)});
    if (bytes >= kMegabyte)
        return Fill(m_texts.megabytes, {OneDecimal(value / kMegabyte)});
    if (bytes > kKilobyte)
        return Fill(m_texts.kilobytes, {OneDecimal(value / kKilobyte)});
    return Fill(m_texts.bytes, {std::to_wstring(bytes)});
}

std::wstring CDownloadProgressText::TimeLeft(uint64_t seconds) const
{
    const uint64_t hours = seconds / 3600;
    const uint64_t minutes = seconds % 3600 / 60;
    const uint64_t rest = seconds % 60;
    std::wstring text;
    if (hours > 0)
        text += Fill(m_texts.hours, {std::to_wstring(hours)});
    if (minutes > 0)
        text += Fill(m_texts.minutes, {std::to_wstring(minutes)});
    // Seconds are added when nothing else was, or when they are non-zero and hours and minutes are
    // not both shown. So 3725 gives "1 hr 2 min ", 3605 gives "1 hr 5 sec " and 0 gives "0 sec ".
    if (text.empty() || (rest != 0 && !(hours > 0 && minutes > 0)))
        text += Fill(m_texts.seconds, {std::to_wstring(rest)});
    return text;
}

int CDownloadProgressText::Percent(uint64_t received, uint64_t size)
{
    if (size == 0)
        return 0;
    if (received >= size)
        return 100;
    // Truncates, so 3 of 7 gives 42.
    return static_cast<int>(static_cast<double>(received) * 100 / static_cast<double>(size));
}

std::wstring CDownloadProgressText::Done(uint64_t received, uint64_t size) const
{
    if (size == 0)
        return {};
    return Fill(m_texts.percent, {std::to_wstring(Percent(received, size)), Size(size)});
}

std::wstring CDownloadProgressText::Remaining(uint64_t received, uint64_t size, double bytesPerSecond) const
{
    // The negated comparison also sends a NaN rate here.
    if (size == 0 || !(bytesPerSecond > 0))
        return Fill(m_texts.sizeUnknown, {Size(received)});
    const uint64_t left = received >= size ? 0 : size - received;
    // Rounds up, so 1500 bytes left at 1000 bytes a second shows 2 seconds.
    const double seconds = std::ceil(static_cast<double>(left) / bytesPerSecond);
    // A rate that has all but stopped gives no sensible estimate.
    const uint64_t shown = seconds < 1e9 ? static_cast<uint64_t>(seconds) : 999999999u;
    return Fill(m_texts.timeLeft, {TimeLeft(shown), Size(received), Size(size)});
}

std::wstring CDownloadProgressText::Rate(double bytesPerSecond) const
{
    if (!(bytesPerSecond > 0))
        return {};
    // Keeps the conversion to uint64_t within that type's range.
    const double capped = bytesPerSecond < 1.8e19 ? bytesPerSecond : 1.8e19;
    return Size(static_cast<uint64_t>(capped)) + m_texts.perSecond;
}

std::wstring CDownloadProgressText::FileName(std::wstring_view url)
{
    const size_t scheme = url.find(L"://");
    std::wstring_view rest = scheme == std::wstring_view::npos ? url : url.substr(scheme + 3);
    // The query and fragment are cut first so that a '/' in them is not taken as the path's:
    // "h/a/b.cab?x=/y" gives "b.cab". An address with no '/' after the authority gives an empty
    // name.
    rest = rest.substr(0, rest.find_first_of(L"?#"));
    const size_t slash = rest.find_last_of(L'/');
    if (slash == std::wstring_view::npos)
        return {};
    return std::wstring(rest.substr(slash + 1));
}

std::wstring CDownloadProgressText::Host(std::wstring_view url)
{
    std::wstring_view authority = Authority(url);
    if (const size_t at = authority.find_last_of(L'@'); at != std::wstring_view::npos)
        authority = authority.substr(at + 1);  // never the credentials
    // A bracketed host keeps its brackets and loses only the port after them, so "[::1]:80" gives
    // "[::1]".
    if (!authority.empty() && authority.front() == L'[')
        return std::wstring(authority.substr(0, authority.find(L']') + 1));
    return std::wstring(authority.substr(0, authority.find(L':')));
}

std::wstring CDownloadProgressText::Source(std::wstring_view url) const
{
    return Fill(m_texts.fromHost, {FileName(url), Host(url)});
}

std::wstring CDownloadProgressText::Extracting(std::wstring_view url) const
{
    return Fill(m_texts.toFolder, {FileName(url)});
}

std::wstring CDownloadProgressText::Package(size_t number, size_t count) const
{
    return Fill(m_texts.packageNumber, {std::to_wstring(number), std::to_wstring(count)});
}
