#pragma once
// The transfer of an HTTP(S) GET request whose body goes straight into a
// new file, piece by piece, so that its size is bounded by a limit of the
// caller's and not by memory. It reports its progress as it goes (the
// activity of CWebTransfer), and an answer other than 200 leaves the file
// empty.

#include <atomic>
#include <cstdint>
#include <string>

#include "ddns/HttpTransfer.h"

class CHttpFileTransfer : public CHttpTransfer {
public:
    static constexpr size_t kPiece = 4096;

    // What went wrong, for the caller to tell the cases apart.
    enum class Failure { None, File, Read, Write, TooLarge, Truncated };

    CHttpFileTransfer(std::wstring url, std::wstring headers, bool ignoreCertificateErrors, std::wstring path,
                      uint64_t limit);

    uint64_t GetReceived() const { return m_received.load(); }
    // The announced length; 0 when the answer announced none.
    uint64_t GetSize() const { return m_size.load(); }
    Failure GetFailure() const { return m_failure; }

protected:
    DWORD ReadBody(HINTERNET request) override;

private:
    DWORD Failed(Failure failure, DWORD error);

    const std::wstring m_path;
    const uint64_t m_limit;
    std::atomic<uint64_t> m_received{0};
    std::atomic<uint64_t> m_size{0};
    Failure m_failure = Failure::None;
};
