/*
 * Implements the node shared by every item kind: child ownership, setup tree rows, and the walks
 * that load and save children to the registry, a configuration file and a binary archive. Each
 * walk opens the child's CRegSection or CFileSection before calling the child, so it must run
 * inside its parent's section. Children CreateChild rejects go to m_kept and are written back by
 * the same walks.
 */
#include "config/Item.h"

#include <stdexcept>

#include "config/Data.h"
#include "config/IniFile.h"
#include "config/ItemServices.h"
#include "config/ItemWindows.h"
#include "config/KeptEntry.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "core/resource.h"
#include "util/NoCase.h"
#include "util/Resources.h"

// A child that could not be loaded, kept as it was stored.
struct CItem::Kept {
    std::wstring name;
    CKeptEntry entry;
};

namespace {

// Bounds an archive count so a damaged value throws out_of_range instead of driving a read loop of
// that length.
constexpr int32_t kMaxArchiveChildren = 100000;

int32_t ReadCount(CMemoryArchive& archive)
{
    const int32_t count = archive.ReadInt32();
    if (count < 0 || count > kMaxArchiveChildren)
        throw std::out_of_range("bad child count in archive");
    return count;
}

}  // namespace

CItem::CItem(CItem* parent, std::wstring name, int image, int selectedImage)
    : m_parent(parent), m_name(std::move(name)), m_image(image), m_selectedImage(selectedImage)
{
}

CItem::CItem(CItem* parent, unsigned nameId, int image, int selectedImage)
    : m_parent(parent), m_nameId(nameId), m_image(image), m_selectedImage(selectedImage)
{
}

CItem::~CItem() = default;

bool CItem::EditProperties(int firstPage)
{
    CItemWindows* windows = GetWindows();
    return windows && windows->EditProperties(*this, firstPage);
}

void CItem::ShowInformation()
{
    if (CItemWindows* windows = GetWindows())
        windows->ShowInformation(*this);
}

int CItem::RunAssistant()
{
    CItemWindows* windows = GetWindows();
    return windows ? windows->RunAssistant(*this) : -1;
}

CItemWindows* CItem::GetWindows() const
{
    CItemServices* services = GetServices();
    return services ? services->GetItemWindows() : nullptr;
}

std::wstring CItem::GetName() const
{
    // An id of 0 means none; a string the table does not resolve falls back to m_name, which the
    // id constructor leaves empty.
    if (m_nameId != 0) {
        std::wstring text = LoadResourceString(m_nameId);
        if (!text.empty())
            return text;
    }
    return m_name;
}

CItemTree::Row CItem::DescribeTreeRow() const
{
    CItemTree::Row row;
    row.text = GetName();
    row.bold = IsDefault();
    if (row.bold)
        row.text += L' ' + LoadResourceString(IDS_DEFAULT_SUFFIX);
    row.image = m_image;
    row.selectedImage = m_selectedImage;
    row.overlay = GetTreeOverlay();
    return row;
}

bool CItem::InsertTreeItem(CItemTree& tree, const CItem* parent) const
{
    return tree.InsertRow(parent, *this, DescribeTreeRow());
}

bool CItem::InsertTreeBranch(CItemTree& tree, const CItem* parent, bool hideUnused)
{
    // When the item's own row fails, its children are not inserted; a failing child still lets its
    // siblings be tried, and the result is false if any failed.
    if (!InsertTreeItem(tree, parent))
        return false;
    bool ok = true;
    for (const auto& child : m_children)
        ok &= child->InsertTreeBranch(tree, this, hideUnused);
    return ok;
}

void CItem::RefreshTreeItem(CItemTree& tree) const
{
    tree.UpdateRow(*this, DescribeTreeRow());
}

bool CItem::AddChild(CItemTree& tree)
{
    std::unique_ptr<CItem> child;
    try {
        // The empty name asks for a fresh child; the base CreateChild returns null, so items
        // without children add nothing.
        child = CreateChild(L"");
    } catch (const std::bad_alloc&) {
        tree.ShowError(IDS_OUT_OF_MEMORY);
        return false;
    }
    // A cancelled sheet returns with the child still owned locally, so it is destroyed and the
    // array and tree stay unchanged.
    if (!child || !child->EditProperties(0))
        return false;
    CItem* added = AppendChild(std::move(child));
    added->InsertTreeBranch(tree, this, false);
    tree.SelectRow(*added);
    return true;
}

void CItem::InsertMissingRows(CItemTree& tree, const CItem* parent)
{
    // A missing row inserts the whole branch, which covers the children; only existing rows are
    // descended into.
    if (!tree.HasRow(*this)) {
        InsertTreeBranch(tree, parent, false);
        return;
    }
    for (const auto& child : m_children)
        child->InsertMissingRows(tree, this);
}

bool CItem::DeleteChild(CItem& child, CItemTree& tree)
{
    // Read before removal; ResetDefault runs after it, so it chooses among the remaining children.
    const bool wasDefault = child.IsDefault();
    std::unique_ptr<CItem> removed = RemoveChild(&child);
    if (!removed)
        return false;
    tree.DeleteRow(*removed);
    if (wasDefault)
        ResetDefault();
    // removed still owns the child, so OnDelete runs on a live item after its row is gone; it is
    // destroyed at return.
    removed->OnDelete();
    return true;
}

std::unique_ptr<CItem> CItem::CreateChild(const std::wstring& /*name*/)
{
    return nullptr;
}

std::wstring CItem::GetKeyPath() const
{
    if (!m_parent)
        return {};
    std::wstring path = m_parent->GetKeyPath();
    // An empty parent path propagates, and the base root returns empty, so a non-empty path needs
    // an ancestor overriding GetKeyPath; below it each level adds a backslash and its segment.
    if (path.empty())
        return {};
    return path + L'\\' + GetKeySegment();
}

CItemServices* CItem::GetServices() const
{
    return m_parent ? m_parent->GetServices() : nullptr;
}

CItem* CItem::FindChild(std::wstring_view name) const
{
    for (const auto& child : m_children)
        if (EqualsNoCase(child->GetLiteralName(), name))
            return child.get();
    return nullptr;
}

CItem* CItem::AppendChild(std::unique_ptr<CItem> child)
{
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::unique_ptr<CItem> CItem::RemoveChild(CItem* child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<CItem> removed = std::move(*it);
            m_children.erase(it);
            return removed;
        }
    }
    return nullptr;
}

void CItem::DeleteChildren()
{
    m_children.clear();
    m_kept.clear();
}

std::vector<CData*> CItem::GetDataItems() const
{
    std::vector<CData*> items;
    for (const auto& child : m_children) {
        // A data item's own children are not searched; other children are descended into, depth
        // first.
        if (child->IsDataItem()) {
            items.push_back(static_cast<CData*>(child.get()));
        } else {
            std::vector<CData*> below = child->GetDataItems();
            items.insert(items.end(), below.begin(), below.end());
        }
    }
    return items;
}

void CItem::LoadFromRegistry()
{
    const std::wstring path = CRegSection::GetCurrentPath();
    try {
        for (const std::wstring& name : CRegistry::EnumSubKeys(path)) {
            // Names already present are skipped, so loading into an item with children does not
            // duplicate them.
            if (FindChild(name))
                continue;
            // Opened before CreateChild and held through the child's load, so the child reads
            // relative to its own key.
            CRegSection section(name);
            std::unique_ptr<CItem> child = CreateChild(name);
            if (!child) {
                std::erase_if(m_kept, [&](const auto& kept) { return EqualsNoCase(kept->name, name); });
                auto kept = std::make_unique<Kept>();
                kept->name = name;
                kept->entry = CKeptEntry::FromRegistry(section.GetPath());
                m_kept.push_back(std::move(kept));
                continue;
            }
            child->LoadFromRegistry();
            AppendChild(std::move(child));
        }
    } catch (...) {
        // Drops all children and kept entries, including those present before the call, then
        // rethrows.
        DeleteChildren();
        throw;
    }
}

bool CItem::SaveToRegistry() const
{
    bool ok = true;
    for (const auto& child : m_children) {
        CRegSection section(child->GetLiteralName());
        ok &= child->SaveToRegistry();
    }
    for (const auto& kept : m_kept) {
        // Skips kept entries without a registry key, and a name that is now a real child, whose
        // own save wins.
        if (!kept->entry.HasRegistryKey() || FindChild(kept->name))
            continue;
        CRegSection section(kept->name);
        ok &= kept->entry.SaveToRegistry(section.GetPath());
    }
    return ok;
}

void CItem::SaveToFile(CIniFile& file) const
{
    int index = 0;
    for (const auto& child : m_children)
        file.SetString(std::to_wstring(index++), child->GetLiteralName());
    for (const auto& kept : m_kept)
        if (!FindChild(kept->name))
            file.SetString(std::to_wstring(index++), kept->name);

    // Each listed name then gets its own section; the same kept entries are skipped in both
    // passes.
    for (const auto& child : m_children) {
        CFileSection section(child->GetLiteralName());
        child->SaveToFile(file);
    }
    for (const auto& kept : m_kept) {
        if (FindChild(kept->name))
            continue;
        CFileSection section(kept->name);
        kept->entry.SaveToFile(file, section.GetPath());
    }
}

void CItem::LoadFromFile(const CIniFile& file)
{
    for (int index = 0;; ++index) {
        const std::wstring name = file.GetString(std::to_wstring(index), L"");
        // Stops at the first missing or empty index: with keys 0, 1 and 3, only two names load.
        if (name.empty())
            break;
        LoadChildFromFile(file, name);
    }
}

void CItem::LoadChildFromFile(const CIniFile& file, const std::wstring& name)
{
    CFileSection section(name);
    if (CItem* existing = FindChild(name)) {
        existing->LoadFromFile(file);
        return;
    }
    if (std::unique_ptr<CItem> child = CreateChild(name)) {
        child->LoadFromFile(file);
        AppendChild(std::move(child));
        return;
    }
    // Keep the child's sections, and those below it, for the next export.
    Kept* kept = nullptr;
    // Without a break, the last kept entry of that name is taken.
    for (const auto& candidate : m_kept)
        if (EqualsNoCase(candidate->name, name))
            kept = candidate.get();
    if (!kept) {
        m_kept.push_back(std::make_unique<Kept>());
        kept = m_kept.back().get();
        kept->name = name;
    }
    kept->entry.TakeSections(file, section.GetPath());
}

void CItem::WriteBinary(CMemoryArchive& archive) const
{
    archive.WriteInt32(static_cast<int32_t>(m_children.size()));
    for (const auto& child : m_children)
        child->WriteBinary(archive);
    // Only kept entries with a registry key are counted and written, so the count matches the
    // entries that follow.
    int32_t trees = 0;
    for (const auto& kept : m_kept)
        trees += kept->entry.HasRegistryKey() ? 1 : 0;
    archive.WriteInt32(trees);
    for (const auto& kept : m_kept) {
        if (!kept->entry.HasRegistryKey())
            continue;
        archive.WriteString(kept->name);
        kept->entry.WriteBinary(archive);
    }
}

void CItem::ReadBinary(CMemoryArchive& archive)
{
    // Unlike the other loads, an unknown kind is not kept: it throws, leaving children appended
    // before it in place.
    for (int32_t i = ReadCount(archive); i > 0; --i) {
        std::unique_ptr<CItem> child = CreateChild(archive.PeekString());
        if (!child)
            throw std::runtime_error("archive holds a child of an unknown kind");
        child->ReadBinary(archive);
        AppendChild(std::move(child));
    }
    for (int32_t i = ReadCount(archive); i > 0; --i) {
        auto kept = std::make_unique<Kept>();
        kept->name = archive.ReadString();
        kept->entry = CKeptEntry::ReadBinary(archive);
        m_kept.push_back(std::move(kept));
    }
}
