/*
 * Runs one REST update. Each lookup is built from its templates, sent and classified; it must
 * classify as kUpToDate before its values are read from the JSON answer into the shared
 * placeholders. Then the update request is built the same way, sent with the update flag set, and
 * its classified answer is the result. Because one CRestPlaceholders serves every call, later
 * requests see the values of earlier lookups. BuildCall adds the authorization header to every
 * call and a Content-Type header when the body needs one.
 */
#include "ddns/RestUpdate.h"

#include "ddns/HttpAnswer.h"
#include "ddns/JsonValue.h"
#include "ddns/MatchPattern.h"
#include "ddns/RestTransport.h"
#include "ddns/ServiceDefinition.h"
#include "util/NoCase.h"
#include "util/SecretMask.h"
#include "util/Utf.h"

namespace {

// Run returns this value negated when a template cannot be filled.
constexpr int kInvalidData = 20;
constexpr int kUpdateFailed = 22;
constexpr int kUpToDate = 26;

bool IsPlainValue(const CJsonValue& value)
{
    // Arrays and objects have no single text, so only scalar values can match a rule or fill a
    // placeholder.
    return value.GetType() != CJsonValue::Type::Array && value.GetType() != CJsonValue::Type::Object;
}

bool StatusMatches(const std::wstring& pattern, int status)
{
    const std::wstring text = std::to_wstring(status);
    // Pattern "4##" with status 404 matches: the lengths are equal, "4" equals "4", and "#" takes
    // any digit. Status 1000 fails on length alone.
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] != L'#' && pattern[i] != text[i])
            return false;
    return true;
}

bool HasHeader(const std::vector<std::wstring>& headers, std::wstring_view name)
{
    // Checking the size first keeps header[name.size()] in range. The colon must follow the name
    // directly, so "Content-Type : x" does not count.
    for (const std::wstring& header : headers)
        if (header.size() > name.size() && header[name.size()] == L':' &&
            EqualsNoCase(std::wstring_view(header).substr(0, name.size()), name))
            return true;
    return false;
}

}  // namespace

CRestUpdate::CRestUpdate(const CServiceDefinition& service, bool dynamic, bool online, IRequestValues& values,
                         IRestTransport& transport)
    : m_service(service), m_dynamic(dynamic), m_placeholders(service, dynamic, online, values), m_transport(transport)
{
}

int CRestUpdate::Classify(const std::vector<CAnswerRule>& rules, const CRestAnswer& answer)
{
    // A transfer error or a missing status is mapped by the transport rules before any answer rule
    // is tried.
    if (answer.error != 0 || answer.status == 0)
        return http_answer::ResultFromTransport(answer.error, answer.status);
    bool textRead = false, jsonRead = false, isJson = false, contentRules = false;
    std::wstring text;
    CJsonValue json;
    for (const CAnswerRule& rule : rules) {
        bool matches = false;
        switch (rule.kind) {
        case CAnswerRule::Kind::Status:
            matches = StatusMatches(rule.pattern, answer.status);
            break;
        case CAnswerRule::Kind::Json: {
            contentRules = true;
            // The body is parsed at most once and only when a Json rule is reached; a body that
            // does not parse matches no Json rule.
            if (!jsonRead) {
                isJson = CJsonValue::Parse(answer.body, json);
                jsonRead = true;
            }
            const CJsonValue* found = isJson ? json.Find(utf::ToUtf8(rule.pattern)) : nullptr;
            // An empty rule value matches on presence alone; otherwise the text is compared
            // ignoring case.
            matches = found && (rule.value.empty() ||
                                (IsPlainValue(*found) && EqualsNoCase(utf::FromUtf8(found->GetText()), rule.value)));
            break;
        }
        case CAnswerRule::Kind::Text:
            contentRules = true;
            if (!textRead) {
                text = utf::FromUtf8(answer.body);
                textRead = true;
            }
            matches = MatchPattern(text, rule.pattern);
            break;
        }
        if (matches)
            return rule.result;
    }
    // No rule matched.
    if (answer.status < 200 || answer.status > 299)
        return http_answer::ResultFromTransport(0, answer.status);
    // Example: a 200 answer whose Json rules all missed gives kUpdateFailed, while a 200 answer
    // with only Status rules gives kUpToDate.
    return contentRules ? kUpdateFailed : kUpToDate;
}

bool CRestUpdate::BuildCall(const CRestRequest& request, CRestCall& call)
{
    call = {};
    call.method = request.method;
    // Always set for REST calls, whose headers and body may carry secrets.
    call.keepToOrigin = true;
    CRestPlaceholders::Text text;
    if (!m_placeholders.Expand(request.url, CRestPlaceholders::Escape::Url, text))
        return false;
    call.url = text.text;
    call.urlDisplay = text.display;
    // The authorization header goes first; it is not built from placeholders, so its display copy
    // is masked here.
    call.headers = m_authorization;
    call.headersDisplay = MaskCredentials(m_authorization);
    for (const std::wstring& header : request.headers) {
        if (!m_placeholders.Expand(header, CRestPlaceholders::Escape::Header, text))
            return false;
        call.headers += text.text + L"\r\n";
        call.headersDisplay += text.display + L"\r\n";
    }
    if (!request.body.empty()) {
        if (!m_placeholders.Expand(request.body,
                                   request.formBody ? CRestPlaceholders::Escape::Form : CRestPlaceholders::Escape::Json,
                                   text))
            return false;
        call.body = utf::ToUtf8(text.text);
        call.bodyDisplay = text.display;
        // The check looks at the template headers, so a Content-Type header written by the plug-in
        // always wins over the default.
        if (!HasHeader(request.headers, L"Content-Type")) {
            const wchar_t* type = request.formBody ? L"Content-Type: application/x-www-form-urlencoded\r\n"
                                                   : L"Content-Type: application/json\r\n";
            call.headers += type;
            call.headersDisplay += type;
        }
    }
    return true;
}

int CRestUpdate::Run()
{
    const CHttpServiceInformation& info = m_service.GetHttp(m_dynamic);
    CRestCall call;
    for (const CRestLookup& lookup : info.lookups) {
        if (!BuildCall(lookup.request, call))
            return -kInvalidData;
        const CRestAnswer answer = m_transport.Send(call, false);
        // A lookup answer classified as anything other than kUpToDate ends the update with that
        // status.
        if (const int result = Classify(lookup.rules, answer); result != kUpToDate)
            return result;
        CJsonValue json;
        const bool isJson = CJsonValue::Parse(answer.body, json);
        for (const CRestValue& value : lookup.values) {
            CRestPlaceholders::Text path;
            if (!m_placeholders.Expand(value.path, CRestPlaceholders::Escape::Path, path))
                return -kInvalidData;
            const CJsonValue* found = isJson ? json.Find(utf::ToUtf8(path.text)) : nullptr;
            // A missing path, a null value, an array or an object all end the update with the
            // value's own missingResult.
            if (!found || !IsPlainValue(*found) || found->GetType() == CJsonValue::Type::Null)
                return value.missingResult;
            // Stored under the value's name for the paths of later values and for every later
            // request.
            m_placeholders.Set(value.name, utf::FromUtf8(found->GetText()));
        }
    }
    if (!BuildCall(info.request, call))
        return -kInvalidData;
    return Classify(info.rules, m_transport.Send(call, true));
}
