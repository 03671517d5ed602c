/*
 * Builds a CHttpTransfer for each request, runs it through the base class's Execute, and keeps the
 * status and the body bytes for the caller to decode, save or search.
 */
#include "ddns/QxHttpWebRequest.h"

#include "ddns/HttpAnswer.h"
#include "ddns/HttpTransfer.h"
#include "util/Utf.h"

bool CQxHttpWebRequest::Send(const std::wstring& url, const std::wstring& headers, DWORD flags, bool readBody,
                             bool ignoreCertificateErrors, const std::wstring& method, const std::string& body,
                             bool keepToOrigin)
{
    m_body.clear();
    m_statusCode = 0;
    // Shared because the pool job holds it too and may outlive this call.
    const auto transfer = std::make_shared<CHttpTransfer>(url, headers, readBody, ignoreCertificateErrors);
    transfer->SetBodyLimit(m_bodyLimit);
    transfer->SetMethod(method, body);
    transfer->KeepToOrigin(keepToOrigin);
    const bool done = Execute(transfer, flags);
    // A transfer that was given up may still be writing its own results.
    if (!transfer->IsAbandoned()) {
        m_statusCode = transfer->GetStatusCode();
        // Moved rather than copied, since the transfer is not read again.
        m_body = std::move(transfer->Body());
    }
    return done;
}

std::wstring CQxHttpWebRequest::DecodeBody() const
{
    return utf::FromUtf8(std::string_view(reinterpret_cast<const char*>(m_body.data()), m_body.size()));
}

bool CQxHttpWebRequest::SaveBody(const std::wstring& path) const
{
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    // CREATE_NEW fails when the file exists; an empty body leaves an empty new file and counts as
    // written.
    return m_body.empty() ||
           (WriteFile(file.get(), m_body.data(), static_cast<DWORD>(m_body.size()), &written, nullptr) &&
            written == m_body.size());
}

bool CQxHttpWebRequest::FindMetaContent(const std::wstring& name, std::wstring& content) const
{
    // The whole body is decoded again on each call.
    return http_answer::FindMetaContent(DecodeBody(), name, content);
}
