#pragma once
// The service tree of the setup pages over a tree view: one row per item
// shown, the item in the row's parameter, the images of the tree strip
// (without them when the strip cannot be loaded) with image 9 as the
// "not included" overlay.

#include <windows.h>

#include <commctrl.h>

#include <unordered_map>

#include "config/ItemTree.h"
#include "util/UniqueHandle.h"

class CServiceTree : public CItemTree {
public:
    CServiceTree() = default;
    CServiceTree(const CServiceTree&) = delete;
    CServiceTree& operator=(const CServiceTree&) = delete;

    // Takes the tree view and gives it the images.
    void Attach(HWND tree);
    HWND GetHwnd() const { return m_tree; }
    // Removes every row.
    void Clear();
    // The item of the selected row, or null.
    CItem* GetSelectedItem() const;

    bool InsertRow(const CItem* parent, const CItem& item, const Row& row) override;
    void UpdateRow(const CItem& item, const Row& row) override;
    void DeleteRow(const CItem& item) override;
    bool HasRow(const CItem& item) const override;
    void SelectRow(const CItem& item) override;
    void ExpandRow(const CItem& item) override;
    void ShowError(unsigned messageId) override;

private:
    HTREEITEM Find(const CItem& item) const;
    void Forget(const CItem& item);

    HWND m_tree = nullptr;
    UniqueImageList m_images;
    std::unordered_map<const CItem*, HTREEITEM> m_rows;
};
