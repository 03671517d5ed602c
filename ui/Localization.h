#pragma once
// The languages the interface can be shown in, and the one in use: it
// switches the module every text, dialog, menu and picture comes from, and
// chooses the help file.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/LanguageResource.h"
#include "util/UniqueHandle.h"
#include "util/VersionInfo.h"

class CFolderWatch;

class CLocalization {
public:
    // programFolder ends with a backslash.
    CLocalization(std::wstring programFolder, FileVersion programVersion);
    CLocalization(const CLocalization&) = delete;
    CLocalization& operator=(const CLocalization&) = delete;
    ~CLocalization();

    // The built-in language, then every usable "QxRes*.dll" of the folder.
    void RebuildLanguages();
    // 0: the user's default interface language. Falls back to the built-in
    // language when there is no usable library for it. Always true.
    bool SelectLanguage(LANGID languageId);

    const std::vector<CLanguageResource>& GetLanguages() const { return m_languages; }
    const CLanguageResource& GetCurrent() const;
    LANGID GetCurrentLanguageId() const { return m_currentLanguageId; }
    bool IsUsable(const CLanguageResource& language) const;
    // "1.13.0.1" of the entry.
    static std::wstring GetVersionText(const CLanguageResource& language);
    // The file version of the first entry of that language; false when none.
    bool FindVersion(LANGID languageId, FileVersion& version) const;
    bool IsRightToLeft() const { return m_rightToLeft; }
    // The help file of the current language.
    const std::wstring& GetHelpFile() const { return m_helpFile; }

    // Turns the item of command 33300 in the menu (searched in its
    // submenus too) into the language popup.
    void FillLanguageMenu(HMENU menu) const;

    // Watches the program folder for language libraries coming and going;
    // the window gets kMsgFolderChanged, which it hands to OnFolderChanged.
    void StartFolderWatch(HWND window);
    // Rebuilds the list when a "QxRes*" file changed; true when it did.
    bool OnFolderChanged(WPARAM wParam, LPARAM lParam);

private:
    void ChooseHelpFile();
    // The "QxRes*.dll" files of the folder with their sizes and times.
    std::vector<std::wstring> ListLibraryFiles() const;

    std::wstring m_programFolder;
    FileVersion m_programVersion;
    std::vector<CLanguageResource> m_languages;
    LANGID m_currentLanguageId = 0;
    std::size_t m_currentIndex = 0;       // npos while the language in use left the list
    CLanguageResource m_current;
    UniqueModule m_library;
    bool m_rightToLeft = false;
    std::wstring m_helpFile;
    std::vector<std::wstring> m_listedFiles;   // ListLibraryFiles at the last rebuild
    std::unique_ptr<CFolderWatch> m_folderWatch;
};
