/*
 * Reads the detection script file through CInfFile and hands out its two page lists. A valid
 * version line is required before any Detection line is read, and each load empties both lists
 * first. DetectAddress walks the IP pages from a shared cursor and moves it past every page it
 * asks.
 */
#include "detection/DetectScript.h"

#include "ddns/InfFile.h"
#include "util/NoCase.h"
#include "util/Trim.h"

namespace {

constexpr wchar_t kVersionSection[] = L"Version";
constexpr wchar_t kFileVersionKey[] = L"FileVersion";
constexpr wchar_t kDetectionSection[] = L"Detection";
constexpr wchar_t kIpKey[] = L"IP";
constexpr wchar_t kOnKey[] = L"ON";

// "a.b.c.d", each a decimal number of at most 16 bits.
bool ParseFileVersion(const std::wstring& version, uint32_t& high, uint32_t& low)
{
    uint32_t parts[4] = {};
    size_t index = 0;
    bool digits = false;
    for (wchar_t c : version) {
        if (c >= L'0' && c <= L'9') {
            parts[index] = parts[index] * 10 + static_cast<uint32_t>(c - L'0');
            if (parts[index] > 0xFFFF)
                return false;
            digits = true;
        } else if (c == L'.' && digits && index < 3) {
            ++index;
            digits = false;
        } else {
            return false;
        }
    }
    // Rejects fewer than four parts and a trailing dot, such as "1.2.3" or "1.2.3.4.".
    if (index != 3 || !digits)
        return false;
    high = parts[0] << 16 | parts[1];
    low = parts[2] << 16 | parts[3];
    return true;
}

}  // namespace

bool CDetectScript::LoadScripts(const std::filesystem::path& path)
{
    CInfFile file;
    if (!file.Open(path)) {
        m_ipList.clear();
        m_onList.clear();
        return false;
    }
    return LoadScripts(file);
}

bool CDetectScript::LoadScripts(CInfFile& file)
{
    m_ipList.clear();
    m_onList.clear();

    CInfFile::Context line;
    std::wstring version;
    if (!file.FindFirstLine(kVersionSection, kFileVersionKey, line) || !file.GetStringField(line, 1, version) ||
        !ParseFileVersion(std::wstring(text::Trim(version)), m_versionHigh, m_versionLow))
        return false;

    if (file.FindFirstLine(kDetectionSection, line)) {
        do {
            std::wstring key;
            std::wstring url;
            // Lines without a key or a URL, and URLs that are blank after trimming, are skipped.
            // Keys other than IP and ON, compared without case, are ignored.
            if (!file.GetStringField(line, 0, key) || !file.GetStringField(line, 1, url))
                continue;
            url = std::wstring(text::Trim(url));
            if (url.empty())
                continue;
            if (EqualsNoCase(key, kIpKey))
                m_ipList.push_back(url);
            else if (EqualsNoCase(key, kOnKey))
                m_onList.push_back(url);
        } while (file.FindNextLine(line));
    }
    return !m_ipList.empty() && !m_onList.empty();
}

bool CDetectScript::DetectAddress(const Fetch& fetch, const std::function<bool()>& cancelled, std::wstring& address)
{
    const size_t count = m_ipList.size();
    // With no pages, count is 0, so the loop never runs and the modulo never divides by zero.
    // Cancelled is asked before each page, not during a fetch.
    for (size_t tried = 0; tried < count && !cancelled(); ++tried) {
        const size_t index = m_next.load() % count;
        m_next.store((index + 1) % count);
        if (fetch(m_ipList[index], address))
            return true;
    }
    return false;
}
