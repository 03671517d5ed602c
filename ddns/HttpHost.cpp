/*
 * Runs one host's update over HTTP on a worker thread and keeps a copy of the last answer for the
 * main thread. DoUpdate opens m_request and builds an optional Basic header. A REST service is
 * then handed to CRestUpdate, which sends each of its requests back through Send (the
 * IRestTransport side). Any other service gets one GET, or two when a challenge comes first, and
 * the answer is classified into an item_rules result given to PostResult. Answers are saved as
 * numbered .htm files in the cache folder, and their bare name is kept in m_responseFileName under
 * m_answerLock and in the registry. StartUpdate and OnDelete delete that file.
 */
#include "ddns/HttpHost.h"

#include <objbase.h>

#include "config/ItemServices.h"
#include "config/Registry.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsEnvironment.h"
#include "ddns/DdnsService.h"
#include "ddns/HttpAnswer.h"
#include "ddns/RequestUrl.h"
#include "ddns/RestUpdate.h"
#include "util/Ansi.h"
#include "util/ErrorText.h"
#include "util/Folders.h"
#include "util/FormatText.h"
#include "util/SecretMask.h"

namespace {

// Registry value that holds the bare file name of the saved answer, written by SaveAnswer and
// SaveToRegistry and read back by LoadFromRegistry.
constexpr wchar_t kResponseFileName[] = L"ResponseFileName";
// Answer files of one host are numbered up to this before giving up.
constexpr int kMaxAnswerFiles = 1000;

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Strips CR and LF from both ends only, and breaks inside the text stay; "\r\nA: x\r\n\r\n" gives
// "A: x", and text made only of line breaks gives an empty string.
std::wstring TrimLineBreaks(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L"\r\n");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L"\r\n") - first + 1);
}

}  // namespace

CHttpHost::CHttpHost(CDdnsAccount* parent, std::wstring name) : CHost(parent, std::move(name)) {}

CHttpHost::~CHttpHost()
{
    // The worker uses the request: it must end while the request exists.
    StopWorker();
}

// Writes nothing unless services exist and debug logging is on; each line names the host by its
// display name and a short tag such as REQ or HDR.
void CHttpHost::DebugLine(const wchar_t* tag, const std::wstring& text)
{
    CItemServices* services = GetServices();
    if (services && services->IsDebug())
        services->WriteLog(CItemServices::LogLevel::Debug,
                           FormatText(L"'%s': %s %s", GetDisplayName().c_str(), tag, text.c_str()));
}

// The real headers are sent, while the debug line gets the copy passed through MaskCredentials.
bool CHttpHost::SendRequest(const std::wstring& url, const std::wstring& display, const std::wstring& headers)
{
    CRestCall call;
    call.method = L"GET";
    call.url = url;
    call.urlDisplay = display;
    call.headers = headers;
    call.headersDisplay = MaskCredentials(headers);
    return SendRequest(call);
}

bool CHttpHost::SendRequest(const CRestCall& call)
{
    if (!call.headers.empty())
        DebugLine(L"HDR", TrimLineBreaks(call.headersDisplay));
    DebugLine(L"REQ", call.method == L"GET" ? call.urlDisplay : call.method + L" " + call.urlDisplay);
    if (!call.body.empty())
        DebugLine(L"BODY", call.bodyDisplay);
    // Reset first, so a request that fails before an answer leaves 0, which ResultFromTransport
    // and GetErrorText read as no answer.
    m_httpStatus = 0;
    if (IsCancelRequested()) {
        SetUpdateError(ERROR_CANCELLED);
        return false;
    }
    const IDdnsEnvironment* environment = GetEnvironment();
    const bool ignoreCertificates = environment && environment->IgnoreInvalidCertificates();
    if (!m_request.Send(call.url, call.headers, CQxHttpWebRequest::kUpdateFlags, true, ignoreCertificates, call.method,
                        call.body, call.keepToOrigin)) {
        SetUpdateError(m_request.GetLastError());
        return false;
    }
    // Send may wait, so a cancel that arrived meanwhile turns even a successful send into
    // ERROR_CANCELLED.
    if (IsCancelRequested()) {
        SetUpdateError(ERROR_CANCELLED);
        return false;
    }
    m_httpStatus = m_request.GetStatusCode();
    // Any status, 4xx and 5xx included, counts as sent; ResultFromTransport decides what it means.
    return m_httpStatus != 0;
}

CRestAnswer CHttpHost::Send(const CRestCall& call, bool update)
{
    // Cleared so the answer's error belongs to this call only, not to an earlier request of the
    // same update.
    SetUpdateError(0);
    const bool sent = SendRequest(call);
    CRestAnswer answer{GetUpdateError(), m_httpStatus, {}};
    if (!sent)
        return answer;
    // Only the request that updates is saved as the answer file; lookups are not. The body is
    // copied only when a status arrived.
    if (update)
        SaveAnswer();
    const std::vector<uint8_t>& body = m_request.GetBody();
    answer.body.assign(body.begin(), body.end());
    return answer;
}

int CHttpHost::ResultFromTransport() const
{
    return http_answer::ResultFromTransport(GetUpdateError(), m_httpStatus);
}

// Always returns 0; the outcome travels only through PostResult, and a host already published gets
// kUpToDate without any request or COM setup.
int CHttpHost::DoUpdate()
{
    m_httpStatus = 0;
    if (IsAlreadyPublished()) {
        PostResult(item_rules::kUpToDate);
        return 0;
    }
    // Balanced by CoUninitialize only when this call succeeded (S_FALSE included), on both the
    // early exit and the normal end.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int result = 0;
    SetUpdateError(0);
    CDdnsService* service = GetService();
    IDdnsEnvironment* environment = GetEnvironment();
    if (!service || !environment) {
        SetUpdateError(ERROR_INVALID_FUNCTION);
        PostResult(item_rules::kNotCompleted);
        if (SUCCEEDED(com))
            CoUninitialize();
        return 0;
    }
    const CServiceDefinition& definition = service->GetDefinition();
    const CHttpServiceInformation& section = definition.GetHttp(IsDynamic());
    m_request.SetProgramCancelEvent(environment->GetCancelEvent());

    // A lambda, so each early return still reaches the cleanup and PostResult below; when Open
    // fails, result keeps its initial 0.
    [&] {
        if (!m_request.Open(environment->GetUserAgent(), environment->GetTimeoutSeconds() * 1000,
                            environment->UseSystemProxy())) {
            SetUpdateError(m_request.GetLastError());
            return;
        }
        std::wstring headers;
        const CDdnsAccount* account = GetDdnsAccount();
        if (definition.authentication == 1) {
            const std::wstring credentials = http_answer::BasicCredentials(account->GetLogin(), account->GetPassword());
            headers = http_answer::BuildBasicAuthorization(ToAnsi(credentials));
        }
        if (section.rest) {
            // The Basic header ends the header block with a blank line;
            // a REST request has more headers after it.
            CRestUpdate update(definition, IsDynamic(), IsOnline(), *this, *this);
            // Trimming, then adding one CRLF, leaves a single header line that the REST request's
            // own headers can follow; an empty Basic header adds nothing.
            update.SetAuthorization(TrimLineBreaks(headers).empty() ? L"" : TrimLineBreaks(headers) + L"\r\n");
            result = update.Run();
            return;
        }
        // First a GET of the bare section URL, whose page must carry the meta tags salt, time and
        // sign for SetChallengeValues. A transport failure returns its own result, and a missing
        // tag gives kUpdateFailed.
        if (definition.authentication == 2) {
            SendRequest(section.url, MaskCredentials(section.url), L"");
            result = ResultFromTransport();
            if (result != item_rules::kUpToDate)
                return;
            result = item_rules::kUpdateFailed;
            std::wstring salt, time, sign;
            if (!m_request.FindMetaContent(L"salt", salt) || !m_request.FindMetaContent(L"time", time) ||
                !m_request.FindMetaContent(L"sign", sign))
                return;
            SetChallengeValues(salt, time, sign);
        }
        const RequestUrl url = BuildRequestUrl(definition, IsDynamic(), IsOnline(), *this);
        // The answer is saved only when a status arrived.
        if (SendRequest(url.url, url.display, headers))
            SaveAnswer();
        result = ResultFromTransport();
        if (result != item_rules::kUpToDate)
            return;
        // With a meta tag, only its content is classified and a page without it is kUpdateFailed;
        // otherwise the whole decoded body is.
        if (!section.metaTag.empty()) {
            std::wstring content;
            result = m_request.FindMetaContent(section.metaTag, content)
                         ? http_answer::ClassifyAnswer(section, content)
                         : item_rules::kUpdateFailed;
        } else {
            result = http_answer::ClassifyAnswer(section, m_request.DecodeBody());
        }
    }();

    // Runs on every path out of the lambda, so no body or handle outlives the update.
    m_request.ClearBody();
    m_request.Close();
    PostResult(result);
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

void CHttpHost::Cancel()
{
    m_request.Cancel();
    CHost::Cancel();
}

// ---- Answer file ----

void CHttpHost::SaveAnswer()
{
    const IDdnsEnvironment* environment = GetEnvironment();
    const std::wstring folder = environment ? environment->GetCacheDirectory() : std::wstring();
    // The display name comes from the user and the plug-in: as one file
    // name it cannot leave the cache folder.
    std::wstring name = MakeFolderName(GetDisplayName());
    // Without a cache folder, or with a display name that MakeFolderName empties, nothing is saved
    // and the previous name stays.
    if (folder.empty() || name.empty())
        return;
    const std::wstring base = folder + name;
    // Tries "name.htm", then "name1.htm" up to "name999.htm", and takes the first that does not
    // exist; when all 1000 exist, nothing is saved.
    for (int number = 0; number < kMaxAnswerFiles; ++number) {
        const std::wstring path = base + (number == 0 ? std::wstring() : std::to_wstring(number)) + L".htm";
        if (FileExists(path))
            continue;
        // Held while the body is written and the name changes, so GetResponseFilePath on the main
        // thread never reads a half-updated name.
        std::lock_guard lock(m_answerLock);
        if (m_request.SaveBody(path)) {
            // Only the part after the last backslash is kept; GetResponseFilePath joins it with
            // the cache folder again.
            m_responseFileName = path.substr(path.find_last_of(L'\\') + 1);
            const std::wstring keyPath = GetKeyPath();
            if (!keyPath.empty())
                CRegistry::WriteString(keyPath, kResponseFileName, m_responseFileName);
        } else {
            // A failed save removes whatever part of the file was written and forgets the name, so
            // the status sheet shows no stale answer.
            DeleteFileW(path.c_str());
            m_responseFileName.clear();
        }
        return;
    }
}

void CHttpHost::DeleteAnswer()
{
    // The path is taken before locking because GetResponseFilePath takes m_answerLock itself, and
    // std::mutex cannot be locked twice by one thread.
    const std::wstring path = GetResponseFilePath();
    if (!path.empty())
        DeleteFileW(path.c_str());
    std::lock_guard lock(m_answerLock);
    m_responseFileName.clear();
}

std::wstring CHttpHost::GetResponseFilePath() const
{
    const IDdnsEnvironment* environment = GetEnvironment();
    std::wstring name;
    {
        std::lock_guard lock(m_answerLock);
        name = m_responseFileName;
    }
    // A stored name is a bare file name in the cache folder, never a path.
    if (name.empty() || !environment || name.find_first_of(L"\\/:") != std::wstring::npos || name == L".." ||
        name == L".")
        return {};
    const std::wstring path = environment->GetCacheDirectory() + name;
    return FileExists(path) ? path : std::wstring();
}

bool CHttpHost::StartUpdate()
{
    DeleteAnswer();
    return CHost::StartUpdate();
}

void CHttpHost::OnDelete()
{
    DeleteAnswer();
}

std::wstring CHttpHost::GetErrorText() const
{
    std::wstring text;
    // For status 404 the text starts with "[404] "; with no answer the bracket is left out.
    if (m_httpStatus != 0)
        text = FormatText(L"[%d] ", m_httpStatus);
    const DWORD error = GetUpdateError();
    std::wstring message;
    // Codes in the WinINet range take their text from wininet.dll; any other code, or one that
    // module has no text for, uses the system message.
    if (error >= INTERNET_ERROR_BASE && error <= INTERNET_ERROR_LAST)
        message = FormatMessageText(GetModuleHandleW(L"wininet.dll"), error);
    if (message.empty())
        message = GetMessageText(static_cast<HRESULT>(error));
    // Trailing line breaks and blanks of the message go, so the result reads "text (code)" on one
    // line.
    while (!message.empty() && wcschr(L"\r\n\t ", message.back()))
        message.pop_back();
    return text + FormatText(L"%s (%d)", message.c_str(), static_cast<int>(error));
}

void CHttpHost::LoadFromRegistry()
{
    CHost::LoadFromRegistry();
    // The base class loads first; only the name is read under the lock, as the worker may be
    // saving an answer.
    std::lock_guard lock(m_answerLock);
    m_responseFileName = CRegistry::ReadString(kResponseFileName, L"");
}

bool CHttpHost::SaveToRegistry() const
{
    const bool ok = CHost::SaveToRegistry();
    std::lock_guard lock(m_answerLock);
    // The base class is saved even if this write fails; true only when both succeed.
    return CRegistry::WriteString(kResponseFileName, m_responseFileName) && ok;
}
