/*
 * Builds and sends the item's message in two stages. StartUpdate resolves the subject and body
 * from the item's templates, the account's templates or the built-in body, and prepares the
 * client's cancel state and log before handing over to the base. DoUpdate then builds the message,
 * opens a session, sends, closes the session and posts the result. m_subject and m_body carry the
 * text between the two stages, and Finish clears them. Cancel reaches the running client through
 * m_client.
 */
#include "targets/Email.h"

#include "config/FieldWalker.h"
#include "config/ItemServices.h"
#include "targets/SmtpAccount.h"

using namespace item_rules;

namespace {

constexpr DWORD kCancelledError = 1223;       // ERROR_CANCELLED
constexpr DWORD kOutOfMemoryError = 14;       // ERROR_OUTOFMEMORY

}  // namespace

CEmail::CEmail(CItem* parent, std::wstring name) : CTemplateData(parent, std::move(name), kImage) {}

CEmail::~CEmail()
{
    // This must happen here, because the base destructor runs only after m_client has been
    // destroyed.
    StopWorker();  // the worker uses m_client
}

void CEmail::ListFields(IFieldWalker& fields)
{
    CTemplateData::ListFields(fields);
    fields.Text(L"Email", m_address);
    fields.Text(L"SubjectTemplate", m_subjectTemplate);
}

const CSmtpAccount* CEmail::GetSmtpAccount() const
{
    return dynamic_cast<const CSmtpAccount*>(GetParent());
}

std::wstring CEmail::GetErrorText() const
{
    const DWORD error = GetUpdateError();
    // A cancel or out-of-memory error keeps the base's text, because the client's last error would
    // describe something else.
    if (error == kCancelledError || error == kOutOfMemoryError)
        return CTemplateData::GetErrorText();
    // The client's reason: its own, or the server's last reply.
    const std::wstring text = m_client.GetLastErrorText();
    return text.empty() ? CTemplateData::GetErrorText() : text;
}

void CEmail::Cancel()
{
    CTemplateData::Cancel();
    // The cancel is forwarded only when the base accepted it, so the client's wait ends at once.
    if (IsCancelRequested())
        m_client.Cancel();
}

bool CEmail::BuiltInBody(std::wstring& body) const
{
    if (!LoadTemplateResource(IsOnline() ? kOnlineMailTemplate : kOfflineMailTemplate, body))
        return false;
    ExpandTags(body);
    return true;
}

bool CEmail::StartUpdate()
{
    const CSmtpAccount* account = GetSmtpAccount();
    std::wstring subject = m_subjectTemplate;
    // Subject order: the item's template, then the account's, then kDefaultSubject. Tags are
    // expanded only after the choice is made.
    if (subject.empty() && account)
        subject = account->GetSubjectTemplate();
    if (subject.empty())
        subject = kDefaultSubject;
    ExpandTags(subject);

    std::wstring path;
    // The account's templates are used only when the item gives no template path of its own.
    if (!GetTemplatePath(path) && account)
        path = ChooseTemplate(account->GetOnlineTemplate(), account->GetOfflineTemplate(), IsOnline());
    std::wstring body;
    if (!path.empty() && ReadTemplate(path, body)) {
        ExpandTags(body);
    } else {
        // The built-in body is plain text, so HTML is turned off whenever it replaces a template.
        SetHtml(false);
        if (!BuiltInBody(body)) {
            // The update fails before it starts, and no text from an earlier update is left
            // behind.
            SetUpdateError(kOutOfMemoryError);
            m_subject.clear();
            m_body.clear();
            return false;
        }
    }
    m_subject = std::move(subject);
    m_body = std::move(body);

    // A cancel left over from an earlier update is cleared, unless one is already pending for this
    // update.
    if (!IsCancelRequested())
        m_client.ResetCancel();
    if (const CItemServices* services = GetServices()) {
        // The callback captures the services pointer and writes each line at debug level; outside
        // debug mode the client gets an empty callback.
        if (services->IsDebug()) {
            CItemServices* log = GetServices();
            m_client.SetLog([log](const std::wstring& line) { log->WriteLog(CItemServices::LogLevel::Debug, line); });
        } else {
            m_client.SetLog({});
        }
    }
    return CTemplateData::StartUpdate();
}

void CEmail::Finish(int result)
{
    m_subject.clear();
    m_body.clear();
    PostResult(result);
}

int CEmail::DoUpdate()
{
    const CSmtpAccount* account = GetSmtpAccount();
    CSMTPMessage message;
    message.AddTo({GetLiteralName(), m_address});
    message.SetMime();
    if (account)
        account->Configure(m_client, message);
    // For HTML, the built-in body of the mode becomes the text part and m_body becomes the HTML
    // alternative.
    if (IsHtml()) {
        std::wstring text;
        BuiltInBody(text);
        message.SetText(text);
        message.AddHtmlAlternative(m_body, L"");
    } else {
        message.GetRoot().SetText(m_body);
    }
    message.SetSubject(m_subject);

    SetUpdateError(0);
    if (!m_client.OpenSession()) {
        // A failure while a cancel is pending is reported as a cancel rather than as the client's
        // error.
        SetUpdateError(IsCancelRequested() ? kCancelledError : m_client.GetError());
        Finish(IsCancelRequested() ? kCancelled : kConnectionFailed);
        return 0;
    }
    // Checked again after connecting, so a cancel that came during the connect stops the message
    // from being sent.
    if (IsCancelRequested()) {
        m_client.CloseSession();
        SetUpdateError(kCancelledError);
        Finish(kCancelled);
        return 0;
    }
    const bool sent = m_client.SendMail(message);
    int result = kUpToDate;
    if (!sent) {
        SetUpdateError(IsCancelRequested() ? kCancelledError : m_client.GetError());
        result = IsCancelRequested() ? kCancelled : kUpdateFailed;
    }
    // The session is closed whether or not sending worked.
    m_client.CloseSession();
    Finish(result);
    return 0;
}
