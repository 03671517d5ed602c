/*
 * Loads router models from an INF-style file. Each line of the "Routers" section gives a model's
 * numeric key and section name. The helpers then read that section's values, with defaults filled
 * in for anything missing or unusable. Models with no name or no page path are dropped. Find looks
 * a model up by its key.
 */
#include "detection/RouterList.h"

#include "ddns/InfFile.h"
#include "detection/DetectionRules.h"

namespace {

constexpr wchar_t kRoutersSection[] = L"Routers";

// The first value of the line with this key in the section; empty when
// there is none.
bool ReadValue(CInfFile& file, const std::wstring& section, const wchar_t* key, std::wstring& value)
{
    CInfFile::Context context;
    value.clear();
    // The value is cleared first, so a missing line or field leaves it empty and returns false.
    return file.FindFirstLine(section, key, context) && file.GetStringField(context, 1, value);
}

int ReadInteger(CInfFile& file, const std::wstring& section, const wchar_t* key, int defaultValue)
{
    CInfFile::Context context;
    int32_t value = 0;
    // Any missing line, missing field or non-integer field yields the default.
    if (file.FindFirstLine(section, key, context) && file.GetFieldCount(context) > 0 &&
        file.GetIntField(context, 1, value))
        return value;
    return defaultValue;
}

}  // namespace

bool CRouterList::LoadRouters(const std::filesystem::path& path)
{
    // Cleared before opening, so a file that cannot be opened leaves an empty list.
    m_routers.clear();
    CInfFile file;
    if (!file.Open(path))
        return false;
    LoadRouters(file);
    return true;
}

void CRouterList::LoadRouters(CInfFile& file)
{
    m_routers.clear();
    CInfFile::Context line;
    for (bool more = file.FindFirstLine(kRoutersSection, line); more; more = file.FindNextLine(line)) {
        Router router;
        // Field 1 is the value, the model's section name; field 0 below is the key.
        if (!file.GetStringField(line, 1, router.name) || router.name.empty())
            continue;
        int32_t id = 0;
        // A key that is not a number gives ID 0, which Find never matches.
        router.id = file.GetIntField(line, 0, id) ? id : 0;
        if (!ReadValue(file, router.name, L"URL", router.url) || router.url.empty())
            continue;
        // "status.htm" becomes "/status.htm".
        if (router.url.front() != L'/')
            router.url.insert(0, 1, L'/');
        ReadValue(file, router.name, L"Header", router.header);
        router.auth = ReadInteger(file, router.name, L"Auth", kAuthBasic);
        std::wstring ip;
        // An IP line that does not parse falls back to the default; with no IP line the struct's
        // default stays.
        if (ReadValue(file, router.name, L"IP", ip))
            router.ip = detection_rules::ParseDotted(ip).value_or(kDefaultIp);
        router.port = ReadInteger(file, router.name, L"Port", kDefaultPort);
        // A port no connection can use is the usual one.
        if (router.port < 1 || router.port > 65535)
            router.port = kDefaultPort;
        m_routers.push_back(std::move(router));
    }
}

const CRouterList::Router* CRouterList::Find(int id) const
{
    if (id == 0)
        return nullptr;
    for (const Router& router : m_routers)
        if (router.id == id)
            return &router;
    return nullptr;
}
