/*
 * Reads the plug-in set's version and time stamp from an INI-style file with
 * GetPrivateProfileStringW.
 */
#include "ddns/PluginSetVersion.h"

#include "ddns/PluginVersion.h"

CPluginSetVersion CPluginSetVersion::Read(const std::wstring& folder)
{
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    path += L"plugins.ver";

    CPluginSetVersion result;
    wchar_t version[30] = {};  // a version of four numbers fits easily
    // A missing key gives the empty default, which fails to parse and leaves known false; a longer
    // value is cut to the buffer.
    GetPrivateProfileStringW(L"Version", L"FileVersion", L"", version, 30, path.c_str());
    result.known = ParsePluginVersion(version, result.version);
    wchar_t stamp[256] = {};
    GetPrivateProfileStringW(L"Version", L"TimeStamp", L"n/a", stamp, 256, path.c_str());
    result.timeStamp = stamp;
    return result;
}
