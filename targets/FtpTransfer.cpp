/*
 * Runs on the transfer's own thread. It connects with the session and flags of CWebTransfer,
 * stores the local file under TemporaryName, then renames it over the remote name. Failed turns
 * the thread's last error into the result and captures the server's answer while still on that
 * thread.
 */
#include "targets/FtpTransfer.h"

#include <wininet.h>

#include <algorithm>
#include <vector>

#include "util/Trim.h"

namespace {

constexpr size_t kMaxServerMessage = 1024;

}  // namespace

std::wstring CFtpTransfer::TemporaryName(const std::wstring& remoteName)
{
    // For example, "ip.txt" is first stored as "ip.txt.upload".
    return remoteName + L".upload";
}

CFtpTransfer::CFtpTransfer(std::wstring server, unsigned port, std::wstring login, std::wstring password,
                           std::shared_ptr<const std::wstring> localFile, std::wstring remoteName)
    : m_server(std::move(server)),
      m_port(port),
      m_login(std::move(login)),
      m_password(std::move(password)),
      m_localFile(std::move(localFile)),
      m_remoteName(std::move(remoteName))
{
}

DWORD CFtpTransfer::Failed()
{
    const DWORD error = ::GetLastError();
    if (error == ERROR_INTERNET_EXTENDED_ERROR) {
        // The answer is kept per thread: read it here, on the transfer's.
        DWORD code = 0;
        std::vector<wchar_t> text(kMaxServerMessage + 1);
        DWORD length = static_cast<DWORD>(text.size());
        if (InternetGetLastResponseInfoW(&code, text.data(), &length)) {
            // The buffer holds 1025 characters; the length is clamped to 1024 before the text is
            // trimmed.
            length = std::min<DWORD>(length, kMaxServerMessage);
            m_serverMessage = text::TrimRight(std::wstring_view(text.data(), length));
        }
    }
    // A failure without an error code still gives a non-zero result, so callers do not take it for
    // success.
    return error != 0 ? error : ERROR_INTERNET_INTERNAL_ERROR;
}

DWORD CFtpTransfer::Run()
{
    // An empty login passes null for both name and password, so the library logs on anonymously.
    HINTERNET connection = SetConnection(InternetConnectW(
        GetSession(), m_server.c_str(), static_cast<INTERNET_PORT>(m_port),
        m_login.empty() ? nullptr : m_login.c_str(), m_login.empty() ? nullptr : m_password.c_str(),
        INTERNET_SERVICE_FTP, GetFlags(), 0));
    if (!connection)
        return IsAbandoned() ? ERROR_CANCELLED : Failed();

    const std::wstring temporary = TemporaryName(m_remoteName);
    if (!FtpPutFileW(connection, m_localFile->c_str(), temporary.c_str(), FTP_TRANSFER_TYPE_BINARY, 0)) {
        const DWORD error = Failed();
        // The partly stored temporary file is removed unless the transfer was abandoned, in which
        // case no more server calls are made.
        if (!IsAbandoned())
            FtpDeleteFileW(connection, temporary.c_str());
        return error;
    }
    // A cancel after the store skips the rename, so the remote file keeps its old contents.
    if (IsAbandoned())
        return ERROR_CANCELLED;
    if (!FtpRenameFileW(connection, temporary.c_str(), m_remoteName.c_str())) {
        // Some servers keep an existing file rather than replace it.
        FtpDeleteFileW(connection, m_remoteName.c_str());
        // When the second rename also fails, the temporary file is removed and that rename's error
        // is returned.
        if (!FtpRenameFileW(connection, temporary.c_str(), m_remoteName.c_str())) {
            const DWORD error = Failed();
            FtpDeleteFileW(connection, temporary.c_str());
            return error;
        }
    }
    return 0;
}
