#include "config/Root.h"

#include "config/Identity.h"

CRoot::CRoot(CIdentity* identity) : CItem(nullptr, kNameId, 0, 0), m_identity(identity) {}

std::vector<CServers*> CRoot::GetLists() const
{
    return m_identity ? m_identity->GetLists() : std::vector<CServers*>();
}

CItemServices* CRoot::GetServices() const
{
    return m_identity ? m_identity->GetServices() : nullptr;
}
