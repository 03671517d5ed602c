#pragma once
// "scripts.cfg": the public detection pages that answer the caller's
// address (key "IP" of section "Detection") and the hosts that tell a
// live line (key "ON"), with the file's version. The pages are asked in
// turn: each detection starts with the page after the one the previous
// detection tried last, so that they share the load.
//
// Loaded once at start-up; afterwards only read, from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CInfFile;

class CDetectScript {
public:
    // Asks one page; true with the address it holds.
    using Fetch = std::function<bool(const std::wstring& url, std::wstring& address)>;

    // Reads the file; true when it has a version and at least one page of
    // each kind. The lists are empty after a file without a valid version.
    bool LoadScripts(const std::filesystem::path& path);
    bool LoadScripts(CInfFile& file);

    // Tries the pages in turn from the next one, each at most once, until
    // one gives an address or cancelled answers true.
    bool DetectAddress(const Fetch& fetch, const std::function<bool()>& cancelled, std::wstring& address);

    const std::vector<std::wstring>& GetIpList() const { return m_ipList; }
    const std::vector<std::wstring>& GetOnList() const { return m_onList; }
    // "a.b.c.d" as a << 16 | b and c << 16 | d.
    uint32_t GetVersionHigh() const { return m_versionHigh; }
    uint32_t GetVersionLow() const { return m_versionLow; }

private:
    std::vector<std::wstring> m_ipList;
    std::vector<std::wstring> m_onList;
    uint32_t m_versionHigh = 0;
    uint32_t m_versionLow = 0;
    // Shared by every detection; a lost update only changes which page
    // is asked first.
    std::atomic<size_t> m_next{0};
};
