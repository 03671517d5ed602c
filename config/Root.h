#pragma once
// The top row of the service tree on the setup pages, "Quorvex Services"
// (string 115): it shows the current identity's server lists, which it
// does not own.

#include <vector>

#include "config/Item.h"

class CIdentity;
class CServers;

class CRoot : public CItem {
public:
    static constexpr unsigned kNameId = 115;

    explicit CRoot(CIdentity* identity);

    std::vector<CServers*> GetLists() const;
    CIdentity* GetIdentity() const { return m_identity; }
    // The row has no parent: the engine's services (and so its windows)
    // are those of the identity it shows.
    CItemServices* GetServices() const override;
    // The root's row, then each list's branch, expanded.
    bool InsertTreeBranch(CItemTree& tree, const CItem* parent, bool hideUnused) override;

private:
    CIdentity* m_identity;
};
