/*
 * Keeps configuration that could not be loaded, so it can be written back unchanged. A registry
 * entry is held as a CRegTree snapshot. A file entry is held as copies of its section and the
 * sections below it, each renamed relative to the entry. A file save re-bases those names under
 * the target section, or writes the registry snapshot in file form when there are no sections. An
 * archive carries the snapshot only.
 */
#include "config/KeptEntry.h"

#include "config/IniFile.h"
#include "config/RegTree.h"
#include "config/Section.h"
#include "util/NoCase.h"

namespace {

// "a\b" is below "a": the name equals the prefix or continues with a backslash.
bool IsAtOrBelow(std::wstring_view section, std::wstring_view prefix)
{
    // The prefix is compared without regard to letter case. "ab" is not below "a", because the
    // next character must be a backslash.
    if (section.size() < prefix.size() || !EqualsNoCase(section.substr(0, prefix.size()), prefix))
        return false;
    return section.size() == prefix.size() || section[prefix.size()] == L'\\';
}

}  // namespace

CKeptEntry::CKeptEntry() = default;
CKeptEntry::CKeptEntry(CKeptEntry&&) noexcept = default;
CKeptEntry& CKeptEntry::operator=(CKeptEntry&&) noexcept = default;
CKeptEntry::~CKeptEntry() = default;

CKeptEntry CKeptEntry::FromRegistry(std::wstring_view path)
{
    CKeptEntry entry;
    entry.m_tree = CRegTree::Read(path);
    return entry;
}

CKeptEntry CKeptEntry::FromFile(const CIniFile& file, std::wstring_view section)
{
    CKeptEntry entry;
    entry.TakeSections(file, section);
    return entry;
}

void CKeptEntry::TakeSections(const CIniFile& file, std::wstring_view section)
{
    m_sections.clear();
    for (const auto& candidate : file.GetSections())
        if (IsAtOrBelow(candidate->GetName(), section))
            m_sections.emplace_back(candidate->GetName().substr(section.size()), *candidate);
}

bool CKeptEntry::SaveToRegistry(std::wstring_view path) const
{
    // An entry without a snapshot has nothing to write and reports success.
    return !m_tree || m_tree->Write(path);
}

void CKeptEntry::SaveToFile(CIniFile& file, std::wstring_view section) const
{
    // When an entry has both kept sections and a snapshot, the sections win and the snapshot is
    // not written to the file.
    if (!m_sections.empty()) {
        for (const auto& [relative, copy] : m_sections) {
            CIniSection& target = file.AddSection(std::wstring(section) + relative);
            for (const CIniSection::Entry& value : copy.GetEntries())
                target.Set(value.key, value.value);
        }
    } else if (m_tree) {
        CFileSection scope(section, true);
        m_tree->SaveToFile(file);
    }
}

void CKeptEntry::WriteBinary(CMemoryArchive& archive) const
{
    if (m_tree)
        m_tree->WriteBinary(archive);
}

CKeptEntry CKeptEntry::ReadBinary(CMemoryArchive& archive)
{
    CKeptEntry entry;
    // Only the snapshot comes back, so an entry rebuilt from an archive has no file sections.
    entry.m_tree = CRegTree::ReadBinary(archive);
    return entry;
}
