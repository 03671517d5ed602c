#pragma once
// Reading the external address out of web pages: the detection pages of
// "scripts.cfg" asked in turn (the built-in web detection), any single
// page (a router's status page), and the test that a line is alive.
// Process-wide: the engine loads the scripts and sets the transfer
// settings at start-up, and cancels detection while it is suspended.
//
// Fetching runs on the gateways' threads; any thread may cancel.

#include <windows.h>

#include <filesystem>
#include <string>

#include "detection/DetectScript.h"
#include "util/UniqueHandle.h"

class CWebDetection {
public:
    // A page is read up to this size; an address further on is not seen.
    static constexpr size_t kMaxPageSize = 64 * 1024;
    static constexpr DWORD kTimeoutMs = 10000;

    static CWebDetection& Get();

    bool LoadScripts(const std::filesystem::path& path) { return m_scripts.LoadScripts(path); }
    // The user agent and whether the system's proxy settings are used.
    void SetTransferSettings(std::wstring userAgent, bool useSystemProxy);

    // While set, detection stops before its next page, and a running
    // transfer ends at once.
    void SetCancelled(bool cancelled);
    bool IsCancelled() const;

    // The built-in detection: the pages of "scripts.cfg" in turn.
    bool DetectAddress(bool acceptPrivate, const std::wstring& exclusions, std::wstring& address);
    // One page (with extra request header lines, "\r\n" separated): its
    // first address that is valid, not private unless accepted and not
    // excluded. An answer with an error status gives none.
    bool FetchAndExtract(const std::wstring& url, const std::wstring& header, const std::wstring& exclusions,
                         bool acceptPrivate, std::wstring& address) const;
    // A TCP connection from the local address to port 80 of a host of the
    // "ON" list succeeds.
    bool OnlineTest(const std::wstring& localAddress) const;

private:
    CWebDetection();

    CDetectScript m_scripts;
    std::wstring m_userAgent = L"Quorvex";
    bool m_useSystemProxy = true;
    UniqueKernelHandle m_cancel;  // manual reset: every running detection sees it
};
