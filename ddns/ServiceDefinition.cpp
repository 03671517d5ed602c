/*
 * Loads a service plug-in file into the public fields, step by step. Load first checks
 * compatibility and format version. It then requires Name, WebSite and Account, reads the Service
 * flags, and reads the Dynamic and Static request sections of the chosen transport. After that
 * come the domains, the parameters of both modes, and, for REST requests, the check that every
 * placeholder has a source. Each refusal goes through Reject, which records the reason and returns
 * false. Fields read before a refusal keep their values. m_problem holds readable text for
 * NewerFormat and BadRequest.
 */
#include "ddns/ServiceDefinition.h"

#include <algorithm>
#include <iterator>

#include "ddns/InfFields.h"
#include "ddns/InfFile.h"
#include "ddns/PluginVersion.h"
#include "ddns/RestPlaceholders.h"
#include "ddns/RestSectionReader.h"
#include "util/NoCase.h"

using namespace inf_fields;

namespace {

constexpr wchar_t kService[] = L"Service";

// Only a value above 0 is true, so "-1" reads as false. The fallback becomes 1 or 0 before
// reading.
bool ReadFlag(CInfFile& file, const wchar_t* key, bool fallback)
{
    return ReadInt(file, kService, key, fallback ? 1 : 0) > 0;
}

// Answer numbers of the plug-in files and the update status each stands for.
constexpr int kResponseStatus[] = {26, 22, 7, 12, 10, 11, 9, 8, 15, 14, 17, 19, 20, 13, 16, 18, 21};
constexpr int kUpdateFailed = 22;
constexpr int kOnHoldKind = 2;

}  // namespace

bool CServiceDefinition::Reject(Rejection why)
{
    m_rejection = why;
    return false;
}

// A code of 0 or more takes precedence over the kind as table index. Example: kind 0 with code -1
// gives index 0 and status 26. Kind 2 with code -1 gives index 2, and the on-hold kind negates the
// result to -7. Index 17 or above, or a negative index, gives 22.
int CServiceDefinition::ResponseResult(int kind, int code)
{
    const int number = code >= 0 ? code : kind;
    const int status =
        number >= 0 && number < static_cast<int>(std::size(kResponseStatus)) ? kResponseStatus[number] : kUpdateFailed;
    return kind == kOnHoldKind ? -status : status;
}

bool CServiceDefinition::IsCompatible(CInfFile& file, uint64_t programVersion)
{
    std::wstring text;
    // A missing Compatibility line accepts the file. A version that does not parse rejects it.
    if (!ReadText(file, kService, L"Compatibility", 1, text))
        return true;
    uint64_t required = 0;
    return ParsePluginVersion(text, required) && programVersion >= required;
}

bool CServiceDefinition::LoadFile(const std::filesystem::path& path, uint64_t programVersion)
{
    CInfFile file;
    if (!file.Open(path))
        return Reject(Rejection::CannotOpen);
    if (!Load(file, programVersion))
        return false;
    // The file name is stored only after Load accepts the file.
    fileName = path.filename().wstring();
    return true;
}

bool CServiceDefinition::Load(CInfFile& file, uint64_t programVersion)
{
    // Both are cleared so a Load on a reused object does not report an earlier file's rejection.
    m_rejection = Rejection::None;
    m_problem.clear();
    if (!IsCompatible(file, programVersion))
        return Reject(Rejection::Incompatible);
    // A file of a newer format may need what this reader does not know:
    // refused rather than read as an older kind of request.
    formatVersion = std::max(ReadInt(file, kService, L"FormatVersion", 1), 1);
    // Because of std::max, "0" or a negative FormatVersion is read as 1. A value of 3 or more is
    // refused with a message naming both numbers.
    if (formatVersion > kFormatVersion) {
        m_problem = L"it is written in plug-in format " + std::to_wstring(formatVersion) +
                    L", and this program reads formats up to " + std::to_wstring(kFormatVersion);
        return Reject(Rejection::NewerFormat);
    }

    CInfFile::Context line;
    // Field 1 must be non-empty. Field 2, the former name, is optional.
    if (!file.FindFirstLine(kService, L"Name", line) || !file.GetStringField(line, 1, name) || name.empty())
        return Reject(Rejection::NoName);
    formerName = Field(file, line, 2);
    if (!ReadText(file, kService, L"WebSite", 1, webSite))
        return Reject(Rejection::NoWebSite);
    if (!ReadText(file, kService, L"Account", 1, accountPage))
        return Reject(Rejection::NoAccount);

    ReadText(file, kService, L"Description", 1, description);
    format = ReadInt(file, kService, L"Format", 0);
    // Any value except kScript, including unknown ones, selects HTTP.
    transport = ReadInt(file, kService, L"Transport", transport::kHttp) == transport::kScript ? transport::kScript
                                                                                            : transport::kHttp;
    maxHostNames = ReadInt(file, kService, L"MaxHostNames", -1);
    useDefaultIp = ReadFlag(file, L"UseDefaultIP", false);
    authentication = ReadInt(file, kService, L"Authentication", 1);
    // A value outside 0..2 falls back to 1.
    if (authentication < 0 || authentication > 2)
        authentication = 1;
    enablePort = ReadFlag(file, L"EnablePort", false);
    ignoreEmptyParams = ReadFlag(file, L"IgnoreEmptyParams", true);
    advanced = ReadFlag(file, L"Advanced", false);

    bool usable;
    // Both sections are read before m_problem is checked, so a REST error in either refuses the
    // file, even when the other section is usable.
    if (transport == transport::kHttp) {
        appendPort = ReadFlag(file, L"AppendPort", false);
        const bool dynamicUsable = ReadHttpSection(file, L"Dynamic", httpDynamic);
        const bool staticUsable = ReadHttpSection(file, L"Static", httpStatic);
        if (!m_problem.empty())
            return Reject(Rejection::BadRequest);
        usable = dynamicUsable || staticUsable;
    } else {
        const bool dynamicUsable = ReadScriptSection(file, L"Dynamic", wsDynamic);
        const bool staticUsable = ReadScriptSection(file, L"Static", wsStatic);
        // A port out of range would be cut to another one: refused, not guessed.
        for (const CWsServiceInformation* info : {&wsDynamic, &wsStatic})
            if (info->port != 0 && !IsPort(info->port))
                return Reject(Rejection::BadPort);
        usable = dynamicUsable || staticUsable;
    }
    if (!usable)
        return Reject(Rejection::NoRequest);
    if (!ReadDomains(file))
        return Reject(Rejection::NoDomain);

    // Lines are added in the order Common, Online, Offline, so the parameter list follows that
    // order.
    dynamicParameters.clear();
    staticParameters.clear();
    ReadParameters(file, L"Dynamic-Common", CParameter::kOnline | CParameter::kOffline, dynamicParameters);
    ReadParameters(file, L"Dynamic-Online", CParameter::kOnline, dynamicParameters);
    ReadParameters(file, L"Dynamic-Offline", CParameter::kOffline, dynamicParameters);
    ReadParameters(file, L"Static-Common", CParameter::kOnline | CParameter::kOffline, staticParameters);
    ReadParameters(file, L"Static-Online", CParameter::kOnline, staticParameters);
    ReadParameters(file, L"Static-Offline", CParameter::kOffline, staticParameters);
    // Sections that are not REST pass at once, and the static requests are checked against the
    // static parameters.
    if (!CheckPlaceholders(L"Dynamic", httpDynamic, true) || !CheckPlaceholders(L"Static", httpStatic, false))
        return Reject(Rejection::BadRequest);
    return true;
}

bool CServiceDefinition::CheckPlaceholders(const wchar_t* section, const CHttpServiceInformation& info, bool dynamic)
{
    // A name counts as known if it is a value of an earlier lookup, a parameter of the same mode,
    // or a variable name, all compared without case. A lookup's own values are added only after
    // its check, so it cannot use them itself. The final request may use the values of every
    // lookup. The first unknown name is stored, with the section it was found in, as the problem.
    if (!info.rest)
        return true;
    std::vector<std::wstring> known;  // the values of the lookups so far
    const auto check = [&](const std::wstring& where, const CRestRequest& request,
                           const std::vector<CRestValue>& values) {
        // Headers, URL, body and the path of every value read are all searched for placeholders.
        std::vector<std::wstring> texts = request.headers;
        texts.push_back(request.url);
        texts.push_back(request.body);
        for (const CRestValue& value : values)
            texts.push_back(value.path);
        for (const std::wstring& text : texts)
            for (const std::wstring& name : CRestPlaceholders::Names(text)) {
                const auto same = [&](const std::wstring& other) { return EqualsNoCase(other, name); };
                const auto& parameters = GetParameters(dynamic);
                if (std::any_of(known.begin(), known.end(), same) ||
                    std::any_of(parameters.begin(), parameters.end(),
                                [&](const CParameter& p) { return same(p.name); }) ||
                    CRestPlaceholders::IsVariableName(name))
                    continue;
                m_problem = L"[" + where + L"]: nothing gives the placeholder {" + name + L"}";
                return false;
            }
        return true;
    };
    for (const CRestLookup& lookup : info.lookups) {
        if (!check(lookup.section, lookup.request, lookup.values))
            return false;
        for (const CRestValue& value : lookup.values)
            known.push_back(value.name);
    }
    return check(section, info.request, {});
}

bool CServiceDefinition::ReadHttpSection(CInfFile& file, const wchar_t* section, CHttpServiceInformation& info)
{
    info = {};
    // From format 2 the REST reader runs first. When the section is not marked REST, the plain
    // HTTP keys are read instead. When it is marked REST but invalid, only the first problem is
    // kept and the section counts as not usable.
    if (formatVersion >= 2) {
        CRestSectionReader reader(file);
        if (reader.Read(section, info))
            return true;
        if (info.rest) {
            if (m_problem.empty())
                m_problem = reader.GetProblem();
            return false;
        }
    }
    ReadText(file, section, L"Script", 1, info.url);
    ReadText(file, section, L"Metatag", 1, info.metaTag);
    CInfFile::Context line;
    for (bool ok = file.FindFirstLine(section, L"Response", line); ok; ok = file.FindNextMatchLine(line, L"Response")) {
        CResponse response;
        response.pattern = Field(file, line, 1);
        // A Response line with an empty pattern is skipped. The kind defaults to 0 and the code to
        // -1.
        if (response.pattern.empty())
            continue;
        response.result = ResponseResult(ReadInt(file, line, 2, 0), ReadInt(file, line, 3, -1));
        info.responses.push_back(std::move(response));
    }
    // The section is usable only when it has a Script URL.
    return !info.url.empty();
}

bool CServiceDefinition::ReadScriptSection(CInfFile& file, const wchar_t* section, CWsServiceInformation& info)
{
    info = {};
    ReadText(file, section, L"Server", 1, info.server);
    info.port = ReadInt(file, section, L"Port", 0);
    CInfFile::Context line;
    for (bool ok = file.FindFirstLine(section, L"Script", line); ok; ok = file.FindNextMatchLine(line, L"Script")) {
        CScriptCommand step{Field(file, line, 1), Field(file, line, 2), ReadInt(file, line, 3, script_step::kPlain)};
        // A challenge step is kept even when empty. Any other step needs a text or an expectation.
        if (step.kind != script_step::kChallenge && step.text.empty() && step.expected.empty())
            continue;
        info.steps.push_back(std::move(step));
    }
    if (!info.steps.empty()) {
        bool hasResult = false;
        for (const CScriptCommand& step : info.steps)
            hasResult = hasResult || step.kind == script_step::kResult;
        // Without any result step, the first step becomes one. A plain final step with no expected
        // reply becomes send-only. For example, the steps "HELLO"/"OK" then "QUIT" become result,
        // then send-only.
        if (!hasResult)
            info.steps.front().kind = script_step::kResult;
        CScriptCommand& last = info.steps.back();
        if (last.kind == script_step::kPlain && last.expected.empty())
            last.kind = script_step::kSendOnly;
    }
    // Usable only with a server, a non-zero port and at least one step.
    return !info.server.empty() && info.port != 0 && !info.steps.empty();
}

bool CServiceDefinition::ReadDomains(CInfFile& file)
{
    domains.clear();
    defaultDomain.clear();
    ownDomain = false;
    bool hasDefault = false;
    CInfFile::Context line;
    for (bool ok = file.FindFirstLine(L"Domains", line); ok; ok = file.FindNextLine(line)) {
        std::wstring domain, mode;
        if (!file.GetStringField(line, 0, domain) || domain.empty() || !file.GetStringField(line, 1, mode) ||
            mode.empty())
            continue;
        CDomain entry;
        // "dynamic" gives dynamic, "both" gives dynamic and selectable, and "static" leaves both
        // flags false. Any other mode skips the line.
        if (EqualsNoCase(mode, L"dynamic")) {
            entry.dynamic = true;
        } else if (EqualsNoCase(mode, L"both")) {
            entry.dynamic = true;
            entry.selectable = true;
        } else if (!EqualsNoCase(mode, L"static")) {
            continue;
        }
        // "*owndomain" is taken only once and adds an entry with an empty name.
        if (EqualsNoCase(domain, L"*owndomain")) {
            if (ownDomain)
                continue;
            ownDomain = true;
        } else {
            entry.name = domain;
        }
        // If several lines are marked "default", the last one wins. When none is marked and there
        // is no own-domain entry, the first domain becomes the default.
        if (EqualsNoCase(Field(file, line, 2), L"default")) {
            defaultDomain = entry.name;
            hasDefault = true;
        }
        domains.push_back(std::move(entry));
    }
    if (!hasDefault && !ownDomain && !domains.empty())
        defaultDomain = domains.front().name;
    return !domains.empty();
}

void CServiceDefinition::ReadParameters(CInfFile& file, const wchar_t* section, uint32_t mode,
                                        std::vector<CParameter>& list)
{
    CInfFile::Context line;
    for (bool ok = file.FindFirstLine(section, line); ok; ok = file.FindNextLine(line)) {
        CParameter p;
        const std::wstring key = Field(file, line, 0);
        // All leading "@" are stripped from the name, and any "@" at the start clears kNamed. For
        // example, "@@token" gives the name "token" without kNamed, and a key of only "@" gives an
        // empty name.
        const size_t at = key.find_first_not_of(L'@');
        p.name = at == std::wstring::npos ? std::wstring() : key.substr(at);
        p.flags = mode | (key.empty() || key[0] != L'@' ? CParameter::kNamed : 0);
        p.value = Field(file, line, 1);
        const std::wstring type = Field(file, line, 2);

        if (!type.empty()) {
            // An unknown type adds no flags, but the parameter is still kept. A known type takes
            // its label and description from the Strings line with the same name. If validation
            // fails, the parameter is dropped.
            if (const int kind = CParameter::MatchSettingType(type)) {
                p.flags |= CParameter::kTyped;
                p.SetKind(kind);
                CInfFile::Context strings;
                if (file.FindFirstLine(L"Strings", p.name, strings)) {
                    p.label = Field(file, strings, 1);
                    p.description = Field(file, strings, 2);
                }
                if (!p.ValidateSetting())
                    continue;
            }
        } else if (!p.value.empty() && p.value[0] == L'%') {
            size_t length = 0;
            if (int kind = CParameter::MatchVariable(std::wstring_view(p.value).substr(1), length)) {
                // appendPort is set only while reading an HTTP service, before the parameters, and
                // turns an IP-address variable into the address-and-port kind. Only password
                // variables read a transform from field 3.
                if (appendPort && kind == param_kind::kIpAddress)
                    kind = param_kind::kAddressAndPort;
                p.flags |= CParameter::kVariable | CParameter::kTyped;
                p.SetKind(kind);
                if (kind == param_kind::kPassword)
                    p.transform = CParameter::MatchTransform(Field(file, line, 3));
            }
        }
        list.push_back(std::move(p));
    }
}

bool CServiceDefinition::IsWebUrl(std::wstring_view url)
{
    const auto startsWith = [url](std::wstring_view prefix) {
        return url.size() > prefix.size() && EqualsNoCase(url.substr(0, prefix.size()), prefix);
    };
    return startsWith(L"http://") || startsWith(L"https://");
}
