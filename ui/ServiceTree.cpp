/*
 * Keeps the rows of a tree view for the item-tree base. InsertRow records each new row's handle in
 * m_rows under its item, and the other row operations look the item up there and do nothing when
 * it has no row. The item's pointer is also the row's lParam, which is how GetSelectedItem gets
 * from the selection back to the item. Attach must come first, since the row operations use the
 * tree handle it stores.
 */
#include "ui/ServiceTree.h"

#include "config/Item.h"
#include "ui/Pictures.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

namespace {

// Images lie side by side in the strip, 16 by 16 pixels each, so a strip 160 pixels wide holds 10
// images.
constexpr int kImageSize = 16;
constexpr int kOverlayImage = 9;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Copies the text into the caller's string so pszText stays valid until the caller's insert or set
// call. The stateMask covers only overlay and bold, so selection and expansion are left as they
// are on update; mask is OR-ed so InsertRow's TVIF_PARAM stays set.
void Describe(TVITEMW& entry, const CItemTree::Row& row, std::wstring& text)
{
    text = row.text;
    entry.mask |= TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    entry.pszText = text.data();
    entry.iImage = row.image;
    entry.iSelectedImage = row.selectedImage;
    entry.stateMask = TVIS_OVERLAYMASK | TVIS_BOLD;
    entry.state = INDEXTOOVERLAYMASK(row.overlay) | (row.bold ? TVIS_BOLD : 0);
}

}  // namespace

void CServiceTree::Attach(HWND tree)
{
    m_tree = tree;
    UniqueGdiObject bitmap(LoadPicture(IDB_SERVICE_TREE, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // Without the strip, or the image list, the tree still works but shows no images.
    if (!bitmap)
        return;
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    const int count = info.bmWidth / kImageSize;
    m_images.reset(ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, count, 0));
    if (!m_images)
        return;
    // Magenta pixels of the strip become transparent through the mask.
    ImageList_AddMasked(m_images.get(), static_cast<HBITMAP>(bitmap.get()), kTransparent);
    // Needs at least ten images: a strip 144 wide gives 9 (indices 0 to 8) and no overlay is
    // registered.
    if (count > kOverlayImage)
        ImageList_SetOverlayImage(m_images.get(), kOverlayImage, 1);
    TreeView_SetImageList(m_tree, m_images.get(), TVSIL_NORMAL);
}

void CServiceTree::Clear()
{
    m_rows.clear();
    if (m_tree)
        TreeView_DeleteAllItems(m_tree);
}

CItem* CServiceTree::GetSelectedItem() const
{
    const HTREEITEM selected = m_tree ? TreeView_GetSelection(m_tree) : nullptr;
    if (!selected)
        return nullptr;
    TVITEMW entry{};
    entry.mask = TVIF_PARAM;
    entry.hItem = selected;
    if (!TreeView_GetItem(m_tree, &entry))
        return nullptr;
    return reinterpret_cast<CItem*>(entry.lParam);
}

HTREEITEM CServiceTree::Find(const CItem& item) const
{
    const auto found = m_rows.find(&item);
    return found == m_rows.end() ? nullptr : found->second;
}

bool CServiceTree::InsertRow(const CItem* parent, const CItem& item, const Row& row)
{
    // Null parent means a top-level row; a parent with no row refuses, so parents must be inserted
    // before their children.
    HTREEITEM parentRow = TVI_ROOT;
    if (parent) {
        parentRow = Find(*parent);
        if (!parentRow)
            return false;
    }
    std::wstring text;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parentRow;
    // Siblings are kept in order of their text.
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_PARAM;
    insert.item.lParam = reinterpret_cast<LPARAM>(&item);
    Describe(insert.item, row, text);
    const HTREEITEM inserted = TreeView_InsertItem(m_tree, &insert);
    if (!inserted)
        return false;
    m_rows[&item] = inserted;
    return true;
}

void CServiceTree::UpdateRow(const CItem& item, const Row& row)
{
    const HTREEITEM handle = Find(item);
    if (!handle)
        return;
    std::wstring text;
    TVITEMW entry{};
    entry.hItem = handle;
    Describe(entry, row, text);
    TreeView_SetItem(m_tree, &entry);
}

// Deleting a tree row also removes its child rows, so the mappings of every descendant are dropped
// as well.
void CServiceTree::Forget(const CItem& item)
{
    m_rows.erase(&item);
    for (const auto& child : item.GetChildren())
        Forget(*child);
}

void CServiceTree::DeleteRow(const CItem& item)
{
    if (const HTREEITEM handle = Find(item))
        TreeView_DeleteItem(m_tree, handle);
    // Forgotten even when the item had no row, in case descendants still have entries.
    Forget(item);
}

bool CServiceTree::HasRow(const CItem& item) const
{
    return Find(item) != nullptr;
}

void CServiceTree::SelectRow(const CItem& item)
{
    if (const HTREEITEM handle = Find(item)) {
        TreeView_SelectItem(m_tree, handle);
        TreeView_EnsureVisible(m_tree, handle);
    }
}

void CServiceTree::ExpandRow(const CItem& item)
{
    if (const HTREEITEM handle = Find(item))
        TreeView_Expand(m_tree, handle, TVE_EXPAND);
}

void CServiceTree::ShowError(unsigned messageId)
{
    MessageBoxFmt(GetParent(m_tree), MB_OK | MB_ICONERROR, messageId);
}
