/*
 * Two process-wide current paths, one for the registry and one for the file, each changed by scope
 * objects for their lifetime and restored when they end.
 */
#include "config/Section.h"

namespace {

// Used on the main thread, and by the import/export worker only while the
// main thread waits for it.
std::wstring g_registryPath;
std::wstring g_fileSection;

std::wstring Combine(const std::wstring& old, std::wstring_view text, bool absolute)
{
    if (absolute || old.empty())
        return std::wstring(text);
    std::wstring path = old;
    path += L'\\';
    path += text;
    return path;
}

}  // namespace

// m_saved is declared before m_path, so it copies the old path before anything changes; the body
// then installs the combined one.
CSection::CSection(std::wstring& target, std::wstring_view text, bool absolute)
    : m_target(target), m_saved(target), m_path(Combine(target, text, absolute))
{
    m_target = m_path;
}

CSection::~CSection()
{
    // Restores the path that was current at construction, undoing any inner scope that was not
    // closed in order.
    m_target = std::move(m_saved);
}

CRegSection::CRegSection(std::wstring_view text, bool absolute)
    : CSection(g_registryPath, text, absolute)
{
}

const std::wstring& CRegSection::GetCurrentPath()
{
    return g_registryPath;
}

CFileSection::CFileSection(std::wstring_view text, bool absolute)
    : CSection(g_fileSection, text, absolute)
{
}

const std::wstring& CFileSection::GetCurrentPath()
{
    return g_fileSection;
}
