/*
 * Downloads the body of an HTTP answer into a new file under a size limit. It records the
 * announced and received sizes, signals activity for each piece, and keeps the kind of failure
 * next to the returned error code.
 */
#include "ddns/HttpFileTransfer.h"

#include <algorithm>
#include <cwchar>

CHttpFileTransfer::CHttpFileTransfer(std::wstring url, std::wstring headers, bool ignoreCertificateErrors,
                                     std::wstring path, uint64_t limit)
    : CHttpTransfer(std::move(url), std::move(headers), true, ignoreCertificateErrors),
      m_path(std::move(path)),
      m_limit(limit)
{
    EnableActivity();
}

DWORD CHttpFileTransfer::Failed(Failure failure, DWORD error)
{
    m_failure = failure;
    // A failure always returns a nonzero code, even when the system reported none.
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

DWORD CHttpFileTransfer::ReadBody(HINTERNET request)
{
    // No file is created for an answer other than 200.
    if (GetStatusCode() != 200)
        return 0;  // nothing worth keeping
    // Read as text: the number form stops at 4 GiB.
    wchar_t length[32] = {};
    // One character is kept back so the zeroed buffer stays terminated.
    DWORD size = sizeof length - sizeof(wchar_t);
    if (HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, length, &size, nullptr)) {
        const uint64_t announced = std::wcstoull(length, nullptr, 10);
        if (announced > m_limit)
            return Failed(Failure::TooLarge, ERROR_FILE_TOO_LARGE);
        m_size = announced;
    }
    // CREATE_NEW refuses an existing file, so an existing file is never overwritten.
    UniqueFile file(CreateFileW(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return Failed(Failure::File, ::GetLastError());
    SignalActivity();
    uint8_t piece[kPiece];
    uint64_t received = 0;
    for (;;) {
        // Only what has arrived is read (see CHttpTransfer::ReadBody).
        DWORD available = 0;
        bool ok = InternetQueryDataAvailable(request, &available, 0, 0);
        DWORD read = 0;
        const DWORD wanted = std::min<DWORD>(available, kPiece);
        if (ok && wanted > 0)
            ok = InternetReadFile(request, piece, wanted, &read);
        // The error is read at once, before later calls can change it.
        const DWORD error = ::GetLastError();
        // A cancelled transfer reports ERROR_CANCELLED, not a failure kind.
        if (IsAbandoned())
            return ERROR_CANCELLED;
        if (!ok)
            return Failed(Failure::Read, error != 0 ? error : ERROR_INTERNET_CONNECTION_ABORTED);
        if (read == 0)
            break;  // the end of the answer
        // The running total is checked too, because the announced length may be missing or wrong.
        if (received + read > m_limit)
            return Failed(Failure::TooLarge, ERROR_FILE_TOO_LARGE);
        DWORD written = 0;
        if (!WriteFile(file.get(), piece, read, &written, nullptr) || written != read)
            return Failed(Failure::Write, ::GetLastError());
        received += read;
        m_received = received;
        SignalActivity();
    }
    // A connection that ends early leaves a package that is not whole.
    if (m_size.load() != 0 && received != m_size.load())
        return Failed(Failure::Truncated, ERROR_INTERNET_CONNECTION_ABORTED);
    return 0;
}
