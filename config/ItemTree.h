#pragma once
// The rows of the service tree on the setup pages, as the items see them:
// each row stands for one item and is found by that item. The user
// interface implements it over a tree view; the items only describe their
// rows and ask for them to be inserted, rewritten, selected or removed.
// Main thread only.

#include <string>

class CItem;

class CItemTree {
public:
    // What a row shows.
    struct Row {
        std::wstring text;
        int image = 0;
        int selectedImage = 0;
        int overlay = 0;   // 0 none, 1 the "not included" mark
        bool bold = false;
    };

    virtual ~CItemTree() = default;

    // Inserts the item's row, sorted, below the row of parent (null: at
    // the top); false when it could not be inserted or parent has no row.
    virtual bool InsertRow(const CItem* parent, const CItem& item, const Row& row) = 0;
    // Rewrites the item's row; nothing when the item has none.
    virtual void UpdateRow(const CItem& item, const Row& row) = 0;
    // Removes the item's row and the rows below it.
    virtual void DeleteRow(const CItem& item) = 0;
    virtual bool HasRow(const CItem& item) const = 0;
    virtual void SelectRow(const CItem& item) = 0;
    virtual void ExpandRow(const CItem& item) = 0;
    // Tells the user something went wrong (a string id).
    virtual void ShowError(unsigned messageId) = 0;
};
