/*
 * Top row of the service tree, with no parent of its own; it borrows its lists and services from
 * the identity and gives empty results when there is none.
 */
#include "config/Root.h"

#include "config/Identity.h"
#include "config/Servers.h"

CRoot::CRoot(CIdentity* identity) : CItem(nullptr, kNameId, 0, 0), m_identity(identity) {}

std::vector<CServers*> CRoot::GetLists() const
{
    return m_identity ? m_identity->GetLists() : std::vector<CServers*>();
}

CItemServices* CRoot::GetServices() const
{
    return m_identity ? m_identity->GetServices() : nullptr;
}

bool CRoot::InsertTreeBranch(CItemTree& tree, const CItem* parent, bool hideUnused)
{
    // If the row itself cannot be inserted, no branches are added.
    if (!InsertTreeItem(tree, parent))
        return false;
    bool ok = true;
    for (CServers* list : GetLists())
        ok &= list->InsertTreeBranch(tree, this, hideUnused);
    tree.ExpandRow(*this);
    return ok;
}
