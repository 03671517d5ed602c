/*
 * Wraps an upload in a CFtpTransfer, runs it through the base request's Execute and keeps the
 * server's refusal text for the caller.
 */
#include "targets/FtpRequest.h"

#include <wininet.h>

#include <new>

#include "targets/FtpTransfer.h"

bool CFtpRequest::Upload(const std::wstring& server, unsigned port, const std::wstring& login,
                         const std::wstring& password, DWORD flags, std::shared_ptr<const std::wstring> localFile,
                         const std::wstring& remoteName)
{
    // Cleared first so that only this upload's refusal can be reported.
    m_serverMessage.clear();
    std::shared_ptr<CFtpTransfer> transfer;
    try {
        transfer = std::make_shared<CFtpTransfer>(server, port, login, password, std::move(localFile), remoteName);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const bool done = Execute(transfer, flags);
    // The text comes from the transfer, which captured it on its own thread.
    if (!done && GetLastError() == ERROR_INTERNET_EXTENDED_ERROR)
        m_serverMessage = transfer->GetServerMessage();
    return done;
}
