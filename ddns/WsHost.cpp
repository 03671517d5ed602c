/*
 * Runs one scripted TCP update on the worker thread. DoUpdate sets up the proxy socket, runs
 * CScriptUpdate with the service's script for the host's mode, and stores the reply and the error
 * it produced. Cancel and StartUpdate manage the shared m_cancelled flag and the socket's cancel
 * state, and m_replyLock guards the stored reply. The IScriptHost calls give the script the host's
 * variables, password, challenge, text conversions and debug log.
 */
#include "ddns/WsHost.h"

#include "config/ItemServices.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsEnvironment.h"
#include "ddns/DdnsService.h"
#include "ddns/ScriptUpdate.h"
#include "util/Ansi.h"
#include "util/FormatText.h"

CWsHost::CWsHost(CDdnsAccount* parent, std::wstring name) : CHost(parent, std::move(name)) {}

CWsHost::~CWsHost()
{
    // The worker uses the socket: it must end while the socket exists.
    StopWorker();
}

int CWsHost::DoUpdate()
{
    // An address that is already published ends the update as up to date without contacting the
    // server.
    if (IsAlreadyPublished()) {
        PostResult(item_rules::kUpToDate);
        return 0;
    }
    SetUpdateError(0);
    const CDdnsService* service = GetService();
    const IDdnsEnvironment* environment = GetEnvironment();
    // Without a service or an environment, the update ends as not completed with
    // ERROR_INVALID_FUNCTION.
    if (!service || !environment) {
        SetUpdateError(ERROR_INVALID_FUNCTION);
        PostResult(item_rules::kNotCompleted);
        return 0;
    }
    m_socket.SetProxy(environment->GetProxySettings());
    CScriptUpdate update(m_socket, m_cancelled);
    // The environment's time-out is given in seconds and is turned into milliseconds: 30 gives
    // 30000.
    const int result = update.Run(*this, service->GetDefinition().GetScript(IsDynamic()),
                                  environment->GetTimeoutSeconds() * 1000);
    {
        std::lock_guard lock(m_replyLock);
        m_lastReply = update.GetLastReply();
    }
    SetUpdateError(update.GetLastError());
    PostResult(result);
    return 0;
}

void CWsHost::Cancel()
{
    // The flag and the socket's cancel are set only while an update is running; the base Cancel
    // runs in every case.
    if (GetStatus() == item_rules::kUpdating) {
        m_cancelled = true;
        m_socket.Cancel();
    }
    CHost::Cancel();
}

bool CWsHost::StartUpdate()
{
    {
        std::lock_guard lock(m_replyLock);
        m_lastReply.clear();
    }
    // A new update forgets an earlier cancel, before its worker starts; a
    // cancel of a queued update is kept.
    if (!IsCancelRequested()) {
        m_cancelled = false;
        m_socket.ResetCancel();
    }
    return CHost::StartUpdate();
}

std::wstring CWsHost::GetLastReply() const
{
    std::lock_guard lock(m_replyLock);
    return m_lastReply;
}

std::wstring CWsHost::GetErrorText() const
{
    std::wstring reply = GetLastReply();
    return reply.empty() ? CHost::GetErrorText() : reply;
}

bool CWsHost::ResolveVariable(int kind, std::wstring& value)
{
    // Variables reach the script with passwords in plain form.
    return CHost::ResolveVariable(kind, PasswordTransform::Plain, value);
}

bool CWsHost::FindParameterValue(std::wstring_view name, std::wstring& value, bool& secret)
{
    return CHost::FindParameterValue(name, value, secret);
}

std::wstring CWsHost::GetPassword()
{
    const CDdnsAccount* account = GetDdnsAccount();
    // Without an account, the password is empty.
    return account ? account->GetPassword() : std::wstring();
}

std::wstring CWsHost::GetChallenge()
{
    return CHost::GetChallenge();
}

void CWsHost::SetChallenge(const std::wstring& challenge)
{
    CHost::SetChallenge(challenge);
}

std::string CWsHost::ToNarrow(std::wstring_view text)
{
    return ToAnsi(text);
}

std::wstring CWsHost::FromNarrow(std::string_view bytes)
{
    return FromAnsi(bytes);
}

void CWsHost::Debug(const std::wstring& line)
{
    CItemServices* services = GetServices();
    // Writes a line only when debug logging is on. The line reads like "'home': text", with the
    // display name in quotes.
    if (services && services->IsDebug())
        services->WriteLog(CItemServices::LogLevel::Debug, FormatText(L"'%s': %s", GetDisplayName().c_str(),
                                                                      line.c_str()));
}
