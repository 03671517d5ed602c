/*
 * Ties one plug-in definition to its place in the tree and to its storage. LoadDefinition finds
 * the plug-in file from the caller, the key's FileName or the catalog, loads it, and takes the
 * definition's name as the item's name; when the definition refuses the file, it logs why. The
 * storage overrides write the bare file name before the base class writes the accounts.
 * LoadFromRegistry first moves the key of a renamed service. ReadBinary reloads the definition
 * when a copied service names another file.
 */
#include "ddns/DdnsService.h"

#include <windows.h>

#include <shellapi.h>

#include <stdexcept>

#include "config/IniFile.h"
#include "config/ItemServices.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsEnvironment.h"
#include "ddns/DdnsServices.h"
#include "ddns/PluginCatalog.h"
#include "util/FormatText.h"
#include "util/NoCase.h"

namespace {

constexpr wchar_t kFileName[] = L"FileName";

// The last part of a key path and the path above it.
void SplitKeyPath(const std::wstring& path, std::wstring& parent, std::wstring& last)
{
    // For "A\B\C" the parent is "A\B" and the last part is "C". Without a backslash the parent is
    // empty and the whole path is the last part.
    const size_t slash = path.rfind(L'\\');
    parent = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    last = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

CDdnsService::CDdnsService(CDdnsServices* parent, std::wstring name) : CItem(parent, std::move(name), kImage, kImage)
{
}

IDdnsEnvironment* CDdnsService::GetEnvironment() const
{
    const auto* list = static_cast<const CDdnsServices*>(GetParent());
    return list ? list->GetEnvironment() : nullptr;
}

bool CDdnsService::LoadDefinition(const std::wstring& fileName)
{
    IDdnsEnvironment* environment = GetEnvironment();
    if (!environment)
        return false;
    const std::wstring keyPath = GetKeyPath();
    std::wstring file = fileName;
    // A file name from the caller wins. An empty one falls back to the stored value, which can
    // only be read when the service has a key path.
    if (file.empty() && !keyPath.empty())
        file = CRegistry::ReadString(keyPath, kFileName, L"");
    CPluginCatalog& catalog = environment->GetPluginCatalog();
    if (file.empty()) {
        // When no file name is given or stored, the catalog is searched by the service's literal
        // name. The result is written back so later loads use the same file.
        if (GetLiteralName().empty() || !catalog.FindPluginFile(GetLiteralName(), file))
            return false;
        if (!keyPath.empty())
            CRegistry::WriteString(keyPath, kFileName, file);
    }
    // A bare file name only: a stored value cannot reach outside the folder.
    if (file.find_first_of(L"\\/:") != std::wstring::npos)
        return false;
    // The definition is given the program's version along with the file. Any rejection it records
    // is then read back by ReportRejection.
    if (!m_definition.LoadFile(catalog.GetFolder() / file, environment->GetProgramVersion())) {
        ReportRejection(file);
        return false;
    }
    // A service made from a file alone starts with an empty name and takes the definition's name
    // here.
    SetName(m_definition.name);
    return true;
}

void CDdnsService::ReportRejection(const std::wstring& file) const
{
    CItemServices* services = GetServices();
    if (!services)
        return;
    // Only the three rejections listed are logged; any other leaves the log untouched.
    switch (m_definition.GetRejection()) {
    case CServiceDefinition::Rejection::BadPort:
        ReportBadPort(file);
        break;
    case CServiceDefinition::Rejection::NewerFormat:
        services->WriteLog(CItemServices::LogLevel::Error,
                           FormatText(L"Plug-in '%s' not loaded: %s. A newer version of the program reads it.",
                                      file.c_str(), m_definition.GetProblem().c_str()));
        break;
    case CServiceDefinition::Rejection::BadRequest:
        services->WriteLog(CItemServices::LogLevel::Error,
                           FormatText(L"Plug-in '%s' not loaded: %s. Correct the file or ask its author for a new one.",
                                      file.c_str(), m_definition.GetProblem().c_str()));
        break;
    default:
        break;
    }
}

void CDdnsService::ReportBadPort(const std::wstring& file) const
{
    CItemServices* services = GetServices();
    if (!services)
        return;
    const int dynamicPort = m_definition.wsDynamic.port;
    // A Dynamic port of 0 counts as not set. The message names the Dynamic section only when its
    // port is set and out of range; otherwise it names the Static port. For example, Dynamic 70000
    // names Dynamic, while Dynamic 0 with Static 70000 names Static.
    const bool dynamicBad = dynamicPort != 0 && !CServiceDefinition::IsPort(dynamicPort);
    services->WriteLog(CItemServices::LogLevel::Error,
                       FormatText(L"Plug-in '%s' not loaded: the Port %d of its [%s] section is not between 1 and "
                                  L"65535. Correct the file or ask its author for a new one.",
                                  file.c_str(), dynamicBad ? dynamicPort : m_definition.wsStatic.port,
                                  dynamicBad ? L"Dynamic" : L"Static"));
}

std::wstring CDdnsService::GetName() const
{
    return m_definition.description.empty() ? GetLiteralName() : m_definition.description;
}

std::unique_ptr<CItem> CDdnsService::CreateChild(const std::wstring& name)
{
    return std::make_unique<CDdnsAccount>(this, name);
}

void CDdnsService::LoadFromRegistry()
{
    std::wstring listPath, keyName;
    SplitKeyPath(CRegSection::GetCurrentPath(), listPath, keyName);
    bool moved = false;
    const std::wstring& former = m_definition.formerName;
    // The key is renamed only when a former name is set, differs from the current name (letter
    // case ignored), and its key still exists.
    if (!former.empty() && !listPath.empty() && !EqualsNoCase(former, GetLiteralName()) &&
        CRegistry::SubKeyExists(listPath, former)) {
        // moved is true only when the section being loaded is the former key itself, so loading
        // must then switch to the renamed key.
        moved = CRegistry::RenameKey(listPath, former, GetLiteralName()) && EqualsNoCase(keyName, former);
    }
    // The former name is cleared whatever happened, so the move is tried at most once per loaded
    // definition.
    m_definition.formerName.clear();
    if (moved) {
        // Opens the renamed key as the section the base class loads the accounts from, since the
        // section being loaded no longer exists under its former name.
        CRegSection section(listPath + L'\\' + GetLiteralName(), true);
        CItem::LoadFromRegistry();
    } else {
        CItem::LoadFromRegistry();
    }
}

bool CDdnsService::SaveToRegistry() const
{
    // A service without accounts writes nothing and still counts as saved.
    if (!HasAccounts())
        return true;
    // A failed FileName write does not stop the accounts from being saved; either failure makes
    // the result false.
    const bool ok = CRegistry::WriteString(kFileName, m_definition.fileName);
    return CItem::SaveToRegistry() && ok;
}

void CDdnsService::SaveToFile(CIniFile& file) const
{
    file.SetString(kFileName, m_definition.fileName);
    CItem::SaveToFile(file);
}

void CDdnsService::WriteBinary(CMemoryArchive& archive) const
{
    archive.WriteString(GetLiteralName());
    archive.WriteString(m_definition.fileName);
    CItem::WriteBinary(archive);
}

void CDdnsService::ReadBinary(CMemoryArchive& archive)
{
    // The name is read only to keep the archive in step.
    archive.ReadString();  // the name this service was made for
    const std::wstring fileName = archive.ReadString();
    // The definition is reloaded only when the copy names a different file (letter case ignored).
    // A file that cannot be loaded ends the read with an exception before any account is read.
    if (!EqualsNoCase(fileName, m_definition.fileName) && !LoadDefinition(fileName))
        throw std::runtime_error("the plug-in of a copied service cannot be loaded");
    CItem::ReadBinary(archive);
}

void CDdnsService::OpenWebSite()
{
    OpenWebSiteUrl();
}

bool CDdnsService::OpenWebSiteUrl() const
{
    const std::wstring& url = m_definition.webSite;
    if (!CServiceDefinition::IsWebUrl(url))
        return false;
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns a value above 32 on success and an error code of 32 or less on
    // failure.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
