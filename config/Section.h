#pragma once
// Scoped current paths. Items do not know where they are stored: the code
// that walks a container opens a scope naming the child's key (or file
// section) and the child reads and writes relative to the current path.
//
//   CRegSection identity(L"Identities\\Home", true);   // Identities\Home
//   CRegSection servers(L"DNS Servers");               // Identities\Home\DNS Servers
//
// Scopes nest strictly: each destructor puts back the path that was current
// when its scope was opened. A relative scope opened while the path is empty
// gives just its own text, never a leading backslash (a registry sub-key or
// file section name cannot start with one).

#include <string>
#include <string_view>

class CSection {
public:
    // Makes target the new path: text itself when absolute, otherwise the
    // old path, a backslash and text.
    CSection(std::wstring& target, std::wstring_view text, bool absolute);
    ~CSection();

    CSection(const CSection&) = delete;
    CSection& operator=(const CSection&) = delete;

    const std::wstring& GetPath() const { return m_path; }

private:
    std::wstring& m_target;
    std::wstring m_saved;
    std::wstring m_path;
};

// Governs the current registry path (relative to the program key), which the
// two-argument forms of CRegistry use as their sub-key.
class CRegSection : public CSection {
public:
    explicit CRegSection(std::wstring_view text, bool absolute = false);

    static const std::wstring& GetCurrentPath();
};

// Governs the current section of the configuration file being read or written.
class CFileSection : public CSection {
public:
    explicit CFileSection(std::wstring_view text, bool absolute = false);

    static const std::wstring& GetCurrentPath();
};
