/*
 * Keeps the list of dynamic DNS services in step with the plug-in folder. Every service is made
 * through MakeService, which loads its definition and refuses a second service under a name
 * already listed. LoadAllServices adds one service for each plug-in file not yet covered and sets
 * m_allLoaded. UnloadUnusedServices drops the services without accounts and clears m_allLoaded.
 * Both save paths unload first, so only services in use are written.
 */
#include "ddns/DdnsServices.h"

#include <algorithm>

#include "config/IniFile.h"
#include "config/ItemWindows.h"
#include "config/Section.h"
#include "ddns/DdnsEnvironment.h"
#include "ddns/DdnsService.h"
#include "ddns/PluginCatalog.h"
#include "core/resource.h"
#include "util/NoCase.h"

CDdnsServices::CDdnsServices(CItem* parent, IDdnsEnvironment* environment)
    : CServers(parent, IDS_DDNS_SERVICES), m_environment(environment)
{
}

bool CDdnsServices::IsAvailable() const
{
    std::vector<std::wstring> files;
    // A listing that fails and a folder without plug-ins both count as unavailable.
    return m_environment && m_environment->GetPluginCatalog().ListPluginFiles(files) && !files.empty();
}

std::unique_ptr<CDdnsService> CDdnsServices::MakeService(const std::wstring& name, const std::wstring& fileName)
{
    if (!m_environment)
        return nullptr;
    auto service = std::make_unique<CDdnsService>(this, name);
    // The name check runs after loading; a service whose name is already in the list is dropped
    // and deleted with its unique_ptr.
    if (!service->LoadDefinition(fileName) || FindService(service->GetLiteralName()))
        return nullptr;
    return service;
}

CDdnsService* CDdnsServices::AddService(const std::wstring& name, const std::wstring& fileName)
{
    std::unique_ptr<CDdnsService> service = MakeService(name, fileName);
    return service ? static_cast<CDdnsService*>(AppendChild(std::move(service))) : nullptr;
}

CDdnsService* CDdnsServices::FindService(std::wstring_view name) const
{
    return static_cast<CDdnsService*>(FindChild(name));
}

std::unique_ptr<CItem> CDdnsServices::CreateChild(const std::wstring& name)
{
    return MakeService(name, L"");
}

bool CDdnsServices::InsertTreeBranch(CItemTree& tree, const CItem* parent, bool hideUnused)
{
    if (!InsertTreeItem(tree, parent))
        return false;
    // Showing every service first makes the services of all plug-ins not yet loaded.
    if (!hideUnused)
        LoadAllServices();
    bool ok = true;
    for (const auto& child : GetChildren()) {
        auto* service = static_cast<CDdnsService*>(child.get());
        if (hideUnused && !service->HasAccounts())
            continue;
        ok &= service->InsertTreeBranch(tree, this, hideUnused);
    }
    tree.ExpandRow(*this);
    return ok;
}

bool CDdnsServices::AddChild(CItemTree& tree)
{
    // Nothing is added unless the assistant finished. Then the missing rows of each service with
    // accounts are added, whether the service is new or already shown.
    if (RunAssistant() != CItemWindows::kAssistantFinished)
        return false;
    for (const auto& child : GetChildren()) {
        auto* service = static_cast<CDdnsService*>(child.get());
        if (service->HasAccounts())
            service->InsertMissingRows(tree, this);
    }
    return true;
}

void CDdnsServices::LoadAllServices()
{
    if (m_allLoaded || !m_environment)
        return;
    std::vector<std::wstring> files;
    if (!m_environment->GetPluginCatalog().ListPluginFiles(files))
        return;
    for (const auto& child : GetChildren()) {
        const auto* service = static_cast<const CDdnsService*>(child.get());
        // Files that already back a service are removed (letter case ignored), so each plug-in
        // gets at most one service here.
        std::erase_if(files, [&](const std::wstring& file) { return EqualsNoCase(file, service->GetFileName()); });
    }
    const bool any = !files.empty();
    for (const std::wstring& file : files)
        AddService(L"", file);
    // m_allLoaded also becomes true without new files when services already exist. With no files
    // left and no services, it stays false, so a later call tries again.
    m_allLoaded = any || GetChildCount() > 0;
}

void CDdnsServices::UnloadUnusedServices()
{
    if (!m_allLoaded)
        return;
    // Counting down keeps the indices of the services not yet visited valid while others are
    // removed.
    for (size_t i = GetChildCount(); i-- > 0;) {
        auto* service = static_cast<CDdnsService*>(GetChild(i));
        if (!service->HasAccounts())
            RemoveChild(service);
    }
    m_allLoaded = false;
}

bool CDdnsServices::SaveToRegistry() const
{
    // Saving is where the services offered for browsing are let go.
    const_cast<CDdnsServices*>(this)->UnloadUnusedServices();
    return CServers::SaveToRegistry();
}

void CDdnsServices::SaveToFile(CIniFile& file) const
{
    const_cast<CDdnsServices*>(this)->UnloadUnusedServices();
    CServers::SaveToFile(file);
}

void CDdnsServices::LoadFromFile(const CIniFile& file)
{
    {
        CFileSection section(GetFileSuffix());
        for (int index = 0;; ++index) {
            // Service names are stored under the keys 0, 1, 2 and so on. The first empty entry
            // ends the list, so names after a gap are not read here.
            const std::wstring name = file.GetString(std::to_wstring(index), L"");
            if (name.empty())
                break;
            // A service that is already made is not made again.
            if (FindService(name))
                continue;
            // FileName is read from the service's own section. A service without one is left to
            // the base class's load.
            const std::wstring fileName = file.GetString(section.GetPath() + L'\\' + name, L"FileName", L"");
            if (!fileName.empty())
                AddService(name, fileName);
        }
    }
    CServers::LoadFromFile(file);
}
