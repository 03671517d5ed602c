/*
 * Each load and save opens the list's own registry section (by key name) or file section (by
 * suffix) and lets CItem do the work inside it.
 */
#include "config/Servers.h"

#include "config/Section.h"

CServers::CServers(CItem* parent, unsigned nameId) : CItem(parent, nameId, kImage, kImage) {}

void CServers::LoadFromRegistry()
{
    // A named local, so the section stays open through the base call.
    CRegSection section(GetKeyName());
    CItem::LoadFromRegistry();
}

bool CServers::SaveToRegistry() const
{
    CRegSection section(GetKeyName());
    return CItem::SaveToRegistry();
}

void CServers::LoadFromFile(const CIniFile& file)
{
    CFileSection section(GetFileSuffix());
    CItem::LoadFromFile(file);
}

void CServers::SaveToFile(CIniFile& file) const
{
    CFileSection section(GetFileSuffix());
    CItem::SaveToFile(file);
}
