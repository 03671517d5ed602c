#include "ui/Localization.h"

// Placeholder: only the built-in language until the language libraries
// are read.

CLocalization::CLocalization(std::wstring programFolder, FileVersion programVersion)
    : m_programFolder(std::move(programFolder)), m_programVersion(programVersion)
{
    RebuildLanguages();
}

CLocalization::~CLocalization() = default;

void CLocalization::RebuildLanguages()
{
    m_languages.clear();
    CLanguageResource builtIn;
    builtIn.version = m_programVersion;
    builtIn.languageId = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    m_languages.push_back(builtIn);
}

bool CLocalization::SelectLanguage(LANGID /*languageId*/)
{
    m_currentIndex = 0;
    m_currentLanguageId = m_languages.front().languageId;
    m_helpFile = m_programFolder + L"Quorvex.chm";
    return true;
}

const CLanguageResource& CLocalization::GetCurrent() const
{
    return m_languages.at(m_currentIndex);
}

bool CLocalization::IsUsable(const CLanguageResource& /*language*/) const
{
    return true;
}

void CLocalization::FillLanguageMenu(HMENU /*menu*/) const
{
}

void CLocalization::StartFolderWatch(HWND /*window*/)
{
}

bool CLocalization::OnFolderChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return false;
}
