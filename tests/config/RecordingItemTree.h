#pragma once
// A service tree that records its rows: for each item shown, its parent's
// item and what the row shows, in insertion order.

#include <algorithm>
#include <string>
#include <vector>

#include "config/Item.h"
#include "config/ItemTree.h"

class RecordingItemTree : public CItemTree {
public:
    struct Shown {
        const CItem* item;
        const CItem* parent;
        Row row;
    };

    bool InsertRow(const CItem* parent, const CItem& item, const Row& row) override
    {
        // A null parent means a top-level row; a non-null parent must already have a row, so
        // inserting a child before its parent returns false and records nothing.
        if (refuseInserts || (parent && !HasRow(*parent)))
            return false;
        rows.push_back({&item, parent, row});
        return true;
    }
    void UpdateRow(const CItem& item, const Row& row) override
    {
        if (Shown* shown = Find(item))
            shown->row = row;
    }
    void DeleteRow(const CItem& item) override
    {
        for (const auto& child : item.GetChildren())
            DeleteRow(*child);
        // Every row whose item is this address is removed, and the name is logged even when the
        // item had no row.
        std::erase_if(rows, [&](const Shown& shown) { return shown.item == &item; });
        deleted.push_back(item.GetName());
    }
    bool HasRow(const CItem& item) const override
    {
        return std::any_of(rows.begin(), rows.end(), [&](const Shown& shown) { return shown.item == &item; });
    }
    void SelectRow(const CItem& item) override { selected = &item; }
    void ExpandRow(const CItem& item) override { expanded.push_back(&item); }
    void ShowError(unsigned messageId) override { errors.push_back(messageId); }

    Shown* Find(const CItem& item)
    {
        for (Shown& shown : rows)
            if (shown.item == &item)
                return &shown;
        return nullptr;
    }
    // The texts of the rows directly below parent, in insertion order.
    std::vector<std::wstring> TextsBelow(const CItem* parent) const
    {
        std::vector<std::wstring> texts;
        for (const Shown& shown : rows)
            if (shown.parent == parent)
                texts.push_back(shown.row.text);
        return texts;
    }

    std::vector<Shown> rows;
    std::vector<std::wstring> deleted;
    std::vector<const CItem*> expanded;
    std::vector<unsigned> errors;
    const CItem* selected = nullptr;
    bool refuseInserts = false;
};
