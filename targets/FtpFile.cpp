/*
 * Uploads one file per update through the item's FTP account. StartUpdate writes a temporary local
 * file (the expanded template, or the address alone) before the base class starts the pass. On the
 * worker, DoUpdate checks the account's settings, sets up the request from the environment reached
 * through the account's parent list, and uploads. It then drops the local file, closes the
 * request, stores the error and posts the status on every path. Cancel forwards to the request so
 * that a waiting upload wakes, and GetErrorText puts the server's own answer before any code text.
 */
#include "targets/FtpFile.h"

#include <wininet.h>

#include <new>

#include "config/FieldWalker.h"
#include "core/resource.h"
#include "ddns/DdnsEnvironment.h"
#include "targets/FtpAccount.h"
#include "targets/FtpServers.h"
#include "targets/TargetRules.h"
#include "util/ErrorText.h"
#include "util/FormatText.h"
#include "util/Resources.h"
#include "util/Trim.h"
#include "util/UniqueHandle.h"
#include "util/Utf.h"

using namespace target_rules;

namespace {

constexpr wchar_t kFileName[] = L"FileName";

// A new empty file in the user's temporary folder that is deleted when the
// last owner lets it go; null with the system's error when none could be
// made.
std::shared_ptr<const std::wstring> NewTemporaryFile(DWORD& error)
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    // GetTempPathW returns the size it needs, not 0, when the folder does not fit, so a length
    // above MAX_PATH also counts as failure.
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // With 0 as its number, GetTempFileNameW creates the empty file itself, so each later failure
    // here has to delete it.
    if (length == 0 || length > MAX_PATH || !GetTempFileNameW(folder, L"tpl", 0, path)) {
        error = GetLastError();
        return nullptr;
    }
    try {
        // The deleter removes the file from disk before freeing its name, so the file lasts as
        // long as the last shared owner.
        return std::shared_ptr<const std::wstring>(new std::wstring(path), [](const std::wstring* file) {
            DeleteFileW(file->c_str());
            delete file;
        });
    } catch (const std::bad_alloc&) {
        DeleteFileW(path);
        error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
}

bool WriteAll(const std::wstring& path, const std::string& bytes, DWORD& error)
{
    // CREATE_ALWAYS truncates the empty file made by GetTempFileNameW.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY,
                                nullptr));
    DWORD written = 0;
    // A short write fails like a failed call, so the caller does not go on with a partial file.
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        error = GetLastError();
        return false;
    }
    return true;
}

}  // namespace

CFtpFile::CFtpFile(CItem* parent, std::wstring name) : CTemplateData(parent, std::move(name), kImage) {}

CFtpFile::~CFtpFile()
{
    StopWorker();  // the worker uses m_request and m_localFile
}

const CFtpAccount* CFtpFile::GetFtpAccount() const
{
    return dynamic_cast<const CFtpAccount*>(GetParent());
}

IDdnsEnvironment* CFtpFile::GetEnvironment() const
{
    const CFtpAccount* account = GetFtpAccount();
    // Walks from item to account to server list; a missing link gives null, and DoUpdate then uses
    // its built-in defaults.
    const auto* list = account ? dynamic_cast<const CFtpServers*>(account->GetParent()) : nullptr;
    return list ? list->GetEnvironment() : nullptr;
}

std::wstring CFtpFile::GetErrorText() const
{
    if (!m_serverMessage.empty())
        return m_serverMessage;
    const DWORD error = GetUpdateError();
    if (error == kErrorNoTls)
        return LoadResourceString(IDS_FTP_NO_TLS);
    // Only codes in the Internet library's range are looked up in its module, giving for example
    // "text (12002)" with trailing whitespace trimmed.
    if (error >= INTERNET_ERROR_BASE && error <= INTERNET_ERROR_LAST) {
        // The Internet library's own texts are in its message table.
        const std::wstring text = FormatMessageText(GetModuleHandleW(L"wininet.dll"), error);
        if (!text.empty())
            return FormatText(L"%s (%u)", std::wstring(text::TrimRight(text)).c_str(), static_cast<unsigned>(error));
    }
    return CData::GetErrorText();
}

void CFtpFile::Cancel()
{
    CData::Cancel();
    if (IsCancelRequested())
        m_request.Cancel();  // wakes the worker; the transfer is given up
}

bool CFtpFile::PrepareLocalFile(DWORD& error)
{
    // Replaces any file left from an earlier pass; the old one is deleted once nothing else shares
    // it.
    m_localFile = NewTemporaryFile(error);
    if (!m_localFile)
        return false;
    std::wstring path;
    if (GetTemplatePath(path) && ExpandFile(path, *m_localFile))
        return true;
    // No template, or one that cannot be read: the address alone.
    return WriteAll(*m_localFile, "\xEF\xBB\xBF" + utf::ToUtf8(GetNewAddress()), error);
}

bool CFtpFile::StartUpdate()
{
    // Cleared first so that a refusal from an earlier pass is not shown for this one.
    m_serverMessage.clear();
    // A file that cannot be written fails the start (the pass counts it
    // as failed, with "not enough memory").
    DWORD error = 0;
    if (!PrepareLocalFile(error)) {
        m_localFile.reset();
        return false;
    }
    // The local file is ready before the base start; a refused start drops it at once.
    if (CData::StartUpdate())
        return true;
    m_localFile.reset();
    return false;
}

int CFtpFile::DoUpdate()
{
    const CFtpAccount* account = GetFtpAccount();
    const IDdnsEnvironment* environment = GetEnvironment();
    DWORD error = 0;
    // The library takes a 16-bit port, so 0 or above 65535 fails as an invalid parameter before
    // any network call.
    if (!account || account->GetServer().empty() || account->GetPort() == 0 || account->GetPort() > 0xFFFF ||
        m_fileName.empty() || !m_localFile) {
        error = ERROR_INVALID_PARAMETER;
    } else if (!account->GetLogin().empty() && !account->IsClearTextAllowed()) {
        // The library has no TLS for FTP: the password would go in clear text.
        error = kErrorNoTls;
    } else {
        m_request.SetProgramCancelEvent(environment ? environment->GetCancelEvent() : nullptr);
        // Seconds become milliseconds: 30 gives 30000.
        const DWORD timeout = environment ? environment->GetTimeoutSeconds() * 1000 : CQxWebRequest::kDefaultTimeout;
        const std::wstring agent = environment ? environment->GetUserAgent() : L"Quorvex";
        if (!m_request.Open(agent, timeout, environment && environment->UseSystemProxy())) {
            error = m_request.GetLastError();
        } else if (IsCancelRequested()) {
            error = ERROR_CANCELLED;
        } else if (!m_request.Upload(account->GetServer(), account->GetPort(), account->GetLogin(),
                                     account->GetPassword(), account->IsPassive() ? INTERNET_FLAG_PASSIVE : 0,
                                     m_localFile, m_fileName)) {
            error = m_request.GetLastError();
            if (error == ERROR_INTERNET_EXTENDED_ERROR)
                m_serverMessage = m_request.GetServerMessage();
        }
        // A cancel overrides whatever error the transfer ended with, so a cancelled pass reports
        // 1223.
        if (IsCancelRequested())
            error = ERROR_CANCELLED;
    }
    // A transfer still running keeps its own share of the local file until it ends.
    m_localFile.reset();
    m_request.Close();
    SetUpdateError(error);
    PostResult(FtpStatusFromError(error));
    // The outcome goes out through SetUpdateError and PostResult; the return value is always 0.
    return 0;
}

void CFtpFile::ListFields(IFieldWalker& fields)
{
    CTemplateData::ListFields(fields);
    fields.Text(kFileName, m_fileName);
}
