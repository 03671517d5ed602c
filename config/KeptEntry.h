#pragma once
// Stored configuration that this build cannot load (a kind of item or
// connection it does not know, or one it cannot prepare here) is kept as it
// was and written back by every save, so that saving never loses it.
//
// CKeptEntry holds one such entry: the registry key it came from, with
// everything below it, and/or the sections of an imported configuration
// file at and below its own section. CKeptList holds the kept entries of a
// numbered list ("1", "2", ...), each with its place among the entries that
// did load, so that a save puts them back where they were.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/IniSection.h"

class CIniFile;
class CMemoryArchive;
class CRegTree;

class CKeptEntry {
public:
    CKeptEntry();
    CKeptEntry(CKeptEntry&&) noexcept;
    CKeptEntry& operator=(CKeptEntry&&) noexcept;
    ~CKeptEntry();

    // The key at the path (relative to the program key) and everything
    // below it; an empty entry when the key does not exist.
    static CKeptEntry FromRegistry(std::wstring_view path);
    // The file section of that name and every section below it.
    static CKeptEntry FromFile(const CIniFile& file, std::wstring_view section);

    // It came from the registry: a save writes it back there.
    bool HasRegistryKey() const { return m_tree != nullptr; }
    // Replaces the kept file sections with the file's at and below section
    // (the registry key, if any, stays).
    void TakeSections(const CIniFile& file, std::wstring_view section);

    // Writes the registry key back at the path; true with nothing to do
    // for an entry that came from a file only.
    bool SaveToRegistry(std::wstring_view path) const;
    // Writes the kept sections, renamed to lie at and below section, or,
    // for an entry that came from the registry only, its key in the file's
    // form.
    void SaveToFile(CIniFile& file, std::wstring_view section) const;

    // Only the registry key travels in an archive.
    void WriteBinary(CMemoryArchive& archive) const;
    static CKeptEntry ReadBinary(CMemoryArchive& archive);

private:
    std::unique_ptr<CRegTree> m_tree;
    // Names relative to the entry's own section ("" for itself, "\x\y"
    // below it) and the sections themselves.
    std::vector<std::pair<std::wstring, CIniSection>> m_sections;
};

class CKeptList {
public:
    bool IsEmpty() const { return m_entries.empty(); }
    size_t GetCount() const { return m_entries.size(); }
    const CKeptEntry& GetAt(size_t index) const { return m_entries[index].entry; }
    void Clear() { m_entries.clear(); }
    // Keeps an entry that came after `loaded` entries of the list had loaded.
    void Add(size_t loaded, CKeptEntry entry) { m_entries.push_back({loaded, std::move(entry)}); }

    // Numbers `loaded` loaded entries and the kept ones from 1, the kept
    // ones at their old places (after the end when the list got shorter),
    // and saves each: saveLoaded(number, index) or saveKept(number, entry).
    // False when any save answered false.
    template <typename SaveLoaded, typename SaveKept>
    bool Save(size_t loaded, SaveLoaded saveLoaded, SaveKept saveKept) const
    {
        bool ok = true;
        int number = 1;
        size_t kept = 0;
        for (size_t index = 0; index <= loaded; ++index) {
            for (; kept < m_entries.size() && (m_entries[kept].place <= index || index == loaded); ++kept)
                ok = saveKept(number++, m_entries[kept].entry) && ok;
            if (index < loaded)
                ok = saveLoaded(number++, index) && ok;
        }
        return ok;
    }

private:
    struct Placed {
        size_t place;
        CKeptEntry entry;
    };
    std::vector<Placed> m_entries;
};
