#pragma once
// Everything a service plug-in file (".dns") says about a dynamic DNS
// service: how it is reached, the requests of the two update modes, how
// answers are classified, its domains and its parameters. A service item
// owns one; it does not change while the program runs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ddns/Domain.h"
#include "ddns/HttpServiceInformation.h"
#include "ddns/Parameter.h"
#include "ddns/WsServiceInformation.h"

class CInfFile;

namespace transport {
inline constexpr int kHttp = 1;
inline constexpr int kScript = 2;
}  // namespace transport

class CServiceDefinition {
public:
    // Why a file was not accepted.
    enum class Rejection {
        None,
        CannotOpen,
        Incompatible,
        NoName,
        NoWebSite,
        NoAccount,
        NoRequest,  // neither "Dynamic" nor "Static" is usable
        NoDomain,
        BadPort,  // a TCP section's "Port" is not 1..65535
        NewerFormat,  // "FormatVersion" is newer than this reader (GetProblem says which)
        BadRequest,   // a REST request section is not valid (GetProblem says why)
    };

    // The plug-in format this reader knows: 1 the plain HTTP and TCP
    // requests, 2 adds REST requests (RestSectionReader.h).
    static constexpr int kFormatVersion = 2;

    std::wstring name;
    std::wstring formerName;
    std::wstring fileName;  // bare file name of the plug-in
    std::wstring description;
    std::wstring webSite;
    std::wstring accountPage;
    std::wstring defaultDomain;
    int formatVersion = 1;  // "FormatVersion"
    int transport = transport::kHttp;
    int authentication = 1;  // 0 none, 1 Basic header, 2 challenge first
    int format = 0;          // 0 named query, 1 path segments, 2 bare query
    int maxHostNames = -1;   // 0 or less: no limit
    bool useDefaultIp = false;
    bool enablePort = false;
    bool ignoreEmptyParams = true;
    bool advanced = false;
    bool appendPort = false;
    bool ownDomain = false;
    std::vector<CDomain> domains;
    CHttpServiceInformation httpDynamic, httpStatic;
    CWsServiceInformation wsDynamic, wsStatic;
    std::vector<CParameter> dynamicParameters, staticParameters;

    // Reads a plug-in file. `programVersion` is the running program's
    // version for the "Compatibility" check. On false the fields read so
    // far stay filled and GetRejection says why.
    bool LoadFile(const std::filesystem::path& path, uint64_t programVersion);
    bool Load(CInfFile& file, uint64_t programVersion);
    Rejection GetRejection() const { return m_rejection; }
    // For NewerFormat and BadRequest: what is wrong, in words for the log.
    const std::wstring& GetProblem() const { return m_problem; }

    // A file without "Compatibility" suits every program; otherwise its
    // version must convert and be no higher than the program's.
    static bool IsCompatible(CInfFile& file, uint64_t programVersion);

    const CHttpServiceInformation& GetHttp(bool dynamic) const { return dynamic ? httpDynamic : httpStatic; }
    const CWsServiceInformation& GetScript(bool dynamic) const { return dynamic ? wsDynamic : wsStatic; }
    const std::vector<CParameter>& GetParameters(bool dynamic) const
    {
        return dynamic ? dynamicParameters : staticParameters;
    }

    // Whether a TCP section's "Port" value names a port (0 is no port).
    static bool IsPort(int value) { return value >= 1 && value <= 0xFFFF; }

    // Whether the shell may open a URL of a plug-in (its "WebSite"): only
    // http:// and https:// URLs, never a file or a program.
    static bool IsWebUrl(std::wstring_view url);

    // The result of an answer pattern from its kind and code.
    static int ResponseResult(int kind, int code);

private:
    bool Reject(Rejection why);
    // Every placeholder of the REST requests names a value they can have.
    bool CheckPlaceholders(const wchar_t* section, const CHttpServiceInformation& info, bool dynamic);
    bool ReadHttpSection(CInfFile& file, const wchar_t* section, CHttpServiceInformation& info);
    bool ReadScriptSection(CInfFile& file, const wchar_t* section, CWsServiceInformation& info);
    bool ReadDomains(CInfFile& file);
    void ReadParameters(CInfFile& file, const wchar_t* section, uint32_t mode, std::vector<CParameter>& list);

    Rejection m_rejection = Rejection::None;
    std::wstring m_problem;
};
