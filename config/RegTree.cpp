/*
 * Copies a registry key with its values and sub-keys into a CRegTree and back, and converts a tree
 * to configuration-file sections or a binary archive. Read and ReadKey walk the registry
 * recursively down to kMaxDepth. Write and WriteKey create keys and set values, going on after a
 * failure and reporting it at the end. WriteBinary and ReadBinary share one nested layout, with
 * each count before its items.
 */
#include "config/RegTree.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "config/IniFile.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "util/NoCase.h"

namespace {

// Deeper trees than any configuration has are cut here rather than risk the stack.
constexpr int kMaxDepth = 16;
// Upper bound on a value or sub-key count read back from an archive; a damaged count above it
// throws before any loop runs.
constexpr int32_t kMaxArchiveCount = 100000;

std::wstring TextOf(const std::vector<BYTE>& data)
{
    // An odd trailing byte is dropped and all trailing zero characters are removed: the bytes of
    // L"A" with its terminator, 41 00 00 00, give "A".
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
        memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

}  // namespace

std::unique_ptr<CRegTree> CRegTree::Read(std::wstring_view path)
{
    UniqueRegKey program = CRegistry::OpenProgramKey(CRegistry::GetRoot(), false);
    if (!program)
        return nullptr;
    UniqueRegKey key;
    if (RegOpenKeyExW(program.get(), std::wstring(path).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return nullptr;
    return ReadKey(key.get(), 0);
}

std::unique_ptr<CRegTree> CRegTree::ReadKey(HKEY key, int depth)
{
    auto tree = std::make_unique<CRegTree>();
    for (const std::wstring& name : CRegistry::EnumValueNames(key)) {
        DWORD type = 0;
        DWORD size = 0;
        // The first call gets the type and size, the second the data; a value whose query fails
        // either time is left out.
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            continue;
        Value value{name, type, std::vector<BYTE>(size)};
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, value.data.data(), &size) != ERROR_SUCCESS)
            continue;
        // The second call reports the bytes actually stored, which can differ if the value changed
        // in between.
        value.data.resize(size);
        tree->m_values.push_back(std::move(value));
    }
    // At kMaxDepth the key keeps its values, but no sub-keys are read.
    if (depth >= kMaxDepth)
        return tree;
    std::vector<std::wstring> names;
    // Names are gathered first and opened afterward; enumeration ends at the first index that does
    // not return success.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    for (const std::wstring& name : names) {
        UniqueRegKey child;
        // A sub-key that cannot be opened is left out of the tree.
        if (RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, child.put()) == ERROR_SUCCESS)
            tree->m_subKeys.push_back({name, ReadKey(child.get(), depth + 1)});
    }
    return tree;
}

bool CRegTree::Write(std::wstring_view path) const
{
    UniqueRegKey program = CRegistry::OpenProgramKey(CRegistry::GetRoot(), true);
    if (!program)
        return false;
    UniqueRegKey key;
    if (RegCreateKeyExW(program.get(), std::wstring(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    return WriteKey(key.get());
}

bool CRegTree::WriteKey(HKEY key) const
{
    bool ok = true;
    // &= records a failure but keeps writing the remaining values and sub-keys.
    for (const Value& value : m_values)
        ok &= RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                             static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
    for (const SubKey& sub : m_subKeys) {
        UniqueRegKey child;
        if (RegCreateKeyExW(key, sub.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.put(),
                            nullptr) != ERROR_SUCCESS) {
            ok = false;
            continue;
        }
        ok &= sub.tree->WriteKey(child.get());
    }
    return ok;
}

void CRegTree::SaveToFile(CIniFile& file) const
{
    for (const Value& value : m_values) {
        if (value.name.empty())
            continue;   // the file has no unnamed keys
        // Only a REG_DWORD of exactly four bytes becomes an integer; other sizes and types such as
        // REG_EXPAND_SZ are written as binary.
        if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
            DWORD number = 0;
            memcpy(&number, value.data.data(), sizeof number);
            file.SetInteger(value.name, static_cast<int>(number));
        } else if (value.type == REG_SZ) {
            file.SetString(value.name, TextOf(value.data));
        } else {
            file.SetBinary(value.name, value.data);
        }
    }
    // Sub-key names are listed under "0", "1", ... in vector order, before their sections are
    // written.
    for (size_t i = 0; i < m_subKeys.size(); ++i)
        file.SetString(std::to_wstring(i), m_subKeys[i].name);
    for (const SubKey& sub : m_subKeys) {
        // The recursive call writes while section exists; it is destroyed at the end of each
        // iteration.
        CFileSection section(sub.name);
        sub.tree->SaveToFile(file);
    }
}

void CRegTree::WriteBinary(CMemoryArchive& archive) const
{
    // Layout: the value count, then each value's name, type, byte count and bytes; then the
    // sub-key count, then each sub-key's name followed by its tree in the same layout.
    archive.WriteInt32(static_cast<int32_t>(m_values.size()));
    for (const Value& value : m_values) {
        archive.WriteString(value.name);
        archive.WriteInt32(static_cast<int32_t>(value.type));
        archive.WriteInt32(static_cast<int32_t>(value.data.size()));
        archive.WriteBytes(value.data);
    }
    archive.WriteInt32(static_cast<int32_t>(m_subKeys.size()));
    for (const SubKey& sub : m_subKeys) {
        archive.WriteString(sub.name);
        sub.tree->WriteBinary(archive);
    }
}

std::unique_ptr<CRegTree> CRegTree::ReadBinary(CMemoryArchive& archive)
{
    auto count = [&archive]() {
        const int32_t n = archive.ReadInt32();
        if (n < 0 || n > kMaxArchiveCount)
            throw std::out_of_range("bad count in archive");
        return n;
    };
    auto tree = std::make_unique<CRegTree>();
    for (int32_t i = count(); i > 0; --i) {
        Value value;
        value.name = archive.ReadString();
        value.type = static_cast<DWORD>(archive.ReadInt32());
        const int32_t size = archive.ReadInt32();
        // Negative sizes throw here; a size beyond the archive's end throws in ReadBytes.
        if (size < 0)
            throw std::out_of_range("bad size in archive");
        value.data = archive.ReadBytes(static_cast<size_t>(size));
        tree->m_values.push_back(std::move(value));
    }
    for (int32_t i = count(); i > 0; --i) {
        std::wstring name = archive.ReadString();
        tree->m_subKeys.push_back({std::move(name), ReadBinary(archive)});
    }
    return tree;
}

bool CRegTree::operator==(const CRegTree& other) const
{
    // The registry keeps no order of values and keys that matters: compare by name.
    auto byName = [](const auto& a, const auto& b) { return FoldCase(a->name) < FoldCase(b->name); };
    auto sorted = [&byName](const auto& items) {
        // Sorts pointers rather than the items, so the members stay unmodified and const.
        std::vector<const std::remove_cvref_t<decltype(items[0])>*> pointers;
        for (const auto& item : items)
            pointers.push_back(&item);
        std::sort(pointers.begin(), pointers.end(), byName);
        return pointers;
    };
    // With equal sizes, the sorted lists can be paired by index: values {B, a} and {a, B} both
    // sort to a, B and are compared pair by pair.
    if (m_values.size() != other.m_values.size() || m_subKeys.size() != other.m_subKeys.size())
        return false;
    const auto values = sorted(m_values);
    const auto otherValues = sorted(other.m_values);
    for (size_t i = 0; i < values.size(); ++i)
        if (!(*values[i] == *otherValues[i]))
            return false;
    const auto keys = sorted(m_subKeys);
    const auto otherKeys = sorted(other.m_subKeys);
    for (size_t i = 0; i < keys.size(); ++i)
        if (!EqualsNoCase(keys[i]->name, otherKeys[i]->name) || !(*keys[i]->tree == *otherKeys[i]->tree))
            return false;
    return true;
}
