#pragma once
// A node of the item tree: the profile, its identities, their five server
// lists, accounts (and dynamic DNS services) and data items. Every node owns
// its children and deletes them when it is deleted; items are created and
// deleted on the main thread only.
//
// Storage. An item does not know where it is stored: the walk that loads or
// saves a container opens a CRegSection (or CFileSection) named after the
// child and calls the child's LoadFromRegistry/SaveToRegistry (or the file
// forms), which read and write relative to the current path. Containers
// create their children by name through CreateChild. A child that a
// container cannot create (a kind of item this build does not know) is not
// lost: its registry key is kept in memory (CKeptEntry) and written back by
// every save, exported with the rest, and copied with the identity; its
// sections of an imported configuration file are kept and exported again.
//
// The property sheets, information sheets and "add" assistants are windows
// of the user interface: the operations of those names forward to the
// CItemWindows the engine hands out, and do nothing without it. The tree
// rows belong to the setup window alone.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniSection.h"
#include "config/ItemTree.h"

class CIniFile;
class CData;
class IFieldWalker;
class CItemServices;
class CItemWindows;
class CMemoryArchive;

class CItem {
public:
    using Children = std::vector<std::unique_ptr<CItem>>;

    CItem(CItem* parent, std::wstring name, int image = 0, int selectedImage = 0);
    // An item named by a string of the string table (shown localised).
    CItem(CItem* parent, unsigned nameId, int image = 0, int selectedImage = 0);
    virtual ~CItem();

    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // ---- Properties and predicates ----
    // Opens the item's property sheet; true when the user confirmed it.
    virtual bool EditProperties(int firstPage);
    // The localised name when the item has a name string id, else its name.
    virtual std::wstring GetName() const;
    virtual bool IsAccount() const { return false; }
    virtual bool CanAddChild() const { return false; }
    virtual bool CanRemove() const { return false; }
    virtual bool HasPropertySheet() const { return false; }
    virtual bool IsDataItem() const { return false; }
    virtual bool CanBeDefault() const { return false; }
    virtual bool HasWebSite() const { return false; }
    virtual bool IsDefault() const { return false; }
    virtual bool IsOnHold() const { return false; }
    virtual void ClearHold() {}
    virtual void SetAsDefault() {}
    // After the default child was removed: choose another default.
    virtual void ResetDefault() {}
    // Releases the item's files before it is deleted.
    virtual void OnDelete() {}
    // The read-only information (status) sheet; nothing without windows.
    virtual void ShowInformation();
    // Runs the list's "add" assistant (see CItemWindows::RunAssistant);
    // -1 for items that have none.
    virtual int RunAssistant();
    // Opens the item's web site with the shell; nothing for most items.
    virtual void OpenWebSite() {}

    // ---- Rows of the service tree ----
    // The row's look: the name, followed by " (Default)" and bold for the
    // default item; the images; the overlay of GetTreeOverlay.
    CItemTree::Row DescribeTreeRow() const;
    virtual int GetTreeOverlay() const { return 0; }
    // Inserts the item's row below parent's (null: at the top).
    virtual bool InsertTreeItem(CItemTree& tree, const CItem* parent) const;
    // The item's row, then each child's branch below it; hideUnused leaves
    // out the dynamic DNS services that have no account.
    virtual bool InsertTreeBranch(CItemTree& tree, const CItem* parent, bool hideUnused);
    // Rewrites the item's row (after an edit, or a change of default).
    virtual void RefreshTreeItem(CItemTree& tree) const;
    // Creates a new child and shows its property sheet: confirmed, the
    // child is appended and its row inserted and selected; cancelled, it
    // is destroyed. False when nothing was added.
    // Inserts the rows of this item and its children that the tree lacks
    // yet (items created elsewhere, for example by an assistant).
    void InsertMissingRows(CItemTree& tree, const CItem* parent);
    virtual bool AddChild(CItemTree& tree);
    // Deletes a child the user chose to delete: it leaves the array, its
    // row goes, a new default is chosen when it was the default, its files
    // are released, and it is destroyed. False when it is not a child.
    bool DeleteChild(CItem& child, CItemTree& tree);

    // ---- Storage ----
    // The base forms load and save the children; subclasses add their
    // values, which they list once in ListFields, and call them.
    virtual void LoadFromRegistry();
    virtual bool SaveToRegistry() const;
    virtual void LoadFromFile(const CIniFile& file);
    virtual void SaveToFile(CIniFile& file) const;
    virtual void ReadBinary(CMemoryArchive& archive);
    virtual void WriteBinary(CMemoryArchive& archive) const;
    // A new, empty child of that name for loading; null when this item has
    // no children of that kind.
    virtual std::unique_ptr<CItem> CreateChild(const std::wstring& name);

    // The item's key below the program key, derived from the tree, e.g.
    // "Identities\Home\DNS Servers\ns1\example.net"; empty when the item
    // is not part of a profile.
    virtual std::wstring GetKeyPath() const;
    // The engine's services; null when the item is not part of a profile.
    virtual CItemServices* GetServices() const;
    // The windows that show items; null without a user interface.
    CItemWindows* GetWindows() const;

    // ---- Tree ----
    CItem* GetParent() const { return m_parent; }
    // The literal name: registry key, file section and binding name.
    const std::wstring& GetLiteralName() const { return m_name; }
    void SetName(std::wstring name) { m_name = std::move(name); }
    unsigned GetNameId() const { return m_nameId; }
    int GetImage() const { return m_image; }
    int GetSelectedImage() const { return m_selectedImage; }

    const Children& GetChildren() const { return m_children; }
    size_t GetChildCount() const { return m_children.size(); }
    CItem* GetChild(size_t index) const { return m_children[index].get(); }
    // The child of that literal name (letter case ignored), or null.
    CItem* FindChild(std::wstring_view name) const;
    CItem* AppendChild(std::unique_ptr<CItem> child);
    // Takes the child out of the array without deleting it; null when it is
    // not a child of this item.
    virtual std::unique_ptr<CItem> RemoveChild(CItem* child);
    void DeleteChildren();
    // Every data item below this one, depth first in child order (the order
    // of the status list and of an update pass).
    std::vector<CData*> GetDataItems() const;
    // How many children could not be loaded and are kept as they were.
    size_t GetKeptCount() const { return m_kept.size(); }

protected:
    // The item's persisted fields (see config/FieldWalker.h), its base's
    // included; none here.
    virtual void ListFields(IFieldWalker& fields) { (void)fields; }
    // Saving walks the list of a const item: a saving walker only reads.
    void SaveFields(IFieldWalker& fields) const { const_cast<CItem*>(this)->ListFields(fields); }

    // The part of the key path this item adds below its parent's: its name.
    virtual std::wstring GetKeySegment() const { return m_name; }

private:
    struct Kept;

    void LoadChildFromFile(const CIniFile& file, const std::wstring& name);

    CItem* m_parent;
    std::wstring m_name;
    unsigned m_nameId = 0;
    int m_image;
    int m_selectedImage;
    Children m_children;
    std::vector<std::unique_ptr<Kept>> m_kept;
};
