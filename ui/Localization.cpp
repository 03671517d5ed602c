/*
 * Finds the resource libraries beside the program and lists them after the built-in language. It
 * switches the process's resource module to the chosen language and keeps the help file and the
 * language menu in step. RebuildLanguages always puts the built-in entry at index 0 and finds the
 * language in use again by path and language id. SelectLanguage loads a library and then calls
 * ChooseHelpFile, whose string comes from the new module. The watch started by StartFolderWatch
 * reports to OnFolderChanged, which rebuilds only when a library file may have changed.
 */
#include "ui/Localization.h"

#include "core/Messages.h"
#include "ui/UiResources.h"
#include "ui/FolderWatch.h"
#include "ui/LanguageRules.h"
#include "util/Resources.h"

namespace {

constexpr wchar_t kLibraryPattern[] = L"QxRes*.dll";
constexpr wchar_t kDefaultHelpFile[] = L"Quorvex.chm";
// Menu commands run from ID_LANGUAGE_FIRST to ID_LANGUAGE_LAST, so the list, built-in entry
// included, never holds more entries than there are ids.
constexpr std::size_t kMaxLanguages = ID_LANGUAGE_LAST - ID_LANGUAGE_FIRST + 1;
constexpr int kMaxNameLength = 80;

std::wstring NativeLanguageName(LANGID languageId)
{
    // The buffer is zero-filled with one spare slot so the name stays terminated. A failed lookup
    // gives an empty name, not an error.
    wchar_t name[kMaxNameLength + 1] = {};
    if (!GetLocaleInfoW(MAKELCID(languageId, SORT_DEFAULT), LOCALE_SNATIVELANGNAME, name, kMaxNameLength + 1))
        return {};
    return name;
}

// The entry of a file's version resource; false when it has none or no
// translation.
bool ReadLanguageEntry(const std::wstring& path, CLanguageResource& entry)
{
    CVersionInfo info;
    // A file without version info, a language or a fixed version is left out of the list.
    if (!info.Load(path) || info.GetLanguage() == 0 || !info.GetFixedVersion(entry.version))
        return false;
    entry.path = path;
    entry.languageId = info.GetLanguage();
    entry.name = NativeLanguageName(entry.languageId);
    const TranslatorCredit credit = SplitTranslatorComment(info.GetString(L"Comments"));
    entry.translator = credit.translator;
    entry.contact = credit.contact;
    return true;
}

HMODULE LoadResourceLibrary(const std::wstring& path)
{
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // If the exclusive image-resource load fails, the plain data-file load is tried once.
    if (!module)
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A directory with that name counts as absent.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The item of the command, searched in the submenus too.
bool FindCommandItem(HMENU menu, UINT command, HMENU& parent, int& position)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == command) {
            parent = menu;
            position = i;
            return true;
        }
        // The search is depth-first and the first match in menu order wins. parent and position
        // name the menu that directly holds the item.
        if (HMENU sub = GetSubMenu(menu, i); sub && FindCommandItem(sub, command, parent, position))
            return true;
    }
    return false;
}

}  // namespace

CLocalization::CLocalization(std::wstring programFolder, FileVersion programVersion)
    : m_programFolder(std::move(programFolder)), m_programVersion(programVersion)
{
    // RebuildLanguages always puts the built-in entry first, so front() exists and the program
    // starts in the built-in language.
    RebuildLanguages();
    m_current = m_languages.front();
}

CLocalization::~CLocalization()
{
    // The watch stops first so no notification arrives during teardown. The module is reset in the
    // body, before m_library is destroyed with the members, so it never names an unloaded library.
    m_folderWatch.reset();
    if (m_library)
        SetResourceModule(nullptr);
}

void CLocalization::RebuildLanguages()
{
    m_languages.clear();
    CLanguageResource builtIn;
    CVersionInfo own;
    // The built-in entry takes its language and translator credit from own's version info. Its
    // path stays empty, and its version is always the program's.
    if (own.Load(L"")) {
        builtIn.languageId = own.GetLanguage();
        const TranslatorCredit credit = SplitTranslatorComment(own.GetString(L"Comments"));
        builtIn.translator = credit.translator;
        builtIn.contact = credit.contact;
    }
    if (builtIn.languageId == 0)   // the language the program's own resources are written in
        builtIn.languageId = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    builtIn.version = m_programVersion;
    builtIn.name = NativeLanguageName(builtIn.languageId);
    m_languages.push_back(builtIn);

    WIN32_FIND_DATAW found;
    // m_programFolder is joined directly to the pattern and to file names, so it has to end with a
    // separator.
    UniqueFindFile find(FindFirstFileW((m_programFolder + kLibraryPattern).c_str(), &found));
    if (find) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            CLanguageResource entry;
            // Entries stop once the id range is full. With N menu ids that means the built-in
            // entry plus at most N-1 libraries; later valid files are skipped.
            if (m_languages.size() < kMaxLanguages && ReadLanguageEntry(m_programFolder + found.cFileName, entry))
                m_languages.push_back(std::move(entry));
        } while (FindNextFileW(find.get(), &found));
    }
    // This snapshot is taken after every rebuild, so OnFolderChanged compares against the files as
    // they were last read.
    m_listedFiles = ListLibraryFiles();

    // The language in use keeps its place under its new index.
    m_currentIndex = std::wstring::npos;
    // A match needs both the path and the language id. A file replaced by one of another language
    // is no longer found, and the index stays npos.
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i].path == m_current.path && m_languages[i].languageId == m_current.languageId) {
            m_currentIndex = i;
            break;
        }
    }
    // The built-in entry has an empty path, so while it is in use the index is 0 whatever the
    // search found.
    if (m_current.path.empty())
        m_currentIndex = 0;
}

bool CLocalization::SelectLanguage(LANGID languageId)
{
    if (languageId == 0)
        languageId = GetUserDefaultUILanguage();
    // An unchanged language returns at once without reloading the library or the help file.
    if (languageId == m_currentLanguageId)
        return true;

    std::size_t index = 0;
    UniqueModule library;
    // The search starts at 1, so the built-in entry is never loaded as a library. An entry that
    // fails IsUsable or does not load leaves index at 0 and library empty.
    for (std::size_t i = 1; i < m_languages.size(); ++i) {
        if (m_languages[i].languageId != languageId)
            continue;
        if (IsUsable(m_languages[i])) {
            library.reset(LoadResourceLibrary(m_languages[i].path));
            if (library)
                index = i;
        }
        break;
    }
    // The first entry of that language decides; the built-in language is
    // the fallback for every other case.
    SetResourceModule(library.get());
    m_library = std::move(library);
    m_currentIndex = index;
    m_current = m_languages[index];
    m_currentLanguageId = m_current.languageId;
    const WORD primary = PRIMARYLANGID(m_currentLanguageId);
    // Only Arabic and Hebrew set the right-to-left flag.
    m_rightToLeft = primary == LANG_ARABIC || primary == LANG_HEBREW;
    ChooseHelpFile();
    return true;
}

void CLocalization::ChooseHelpFile()
{
    // The name is read after the module switch, so it comes from the new language. An empty or
    // missing file falls back to kDefaultHelpFile in the program folder.
    const std::wstring localised = LoadResourceString(IDS_HELP_FILE);
    if (!localised.empty() && FileExists(m_programFolder + localised))
        m_helpFile = m_programFolder + localised;
    else
        m_helpFile = m_programFolder + kDefaultHelpFile;
}

const CLanguageResource& CLocalization::GetCurrent() const
{
    return m_current;
}

bool CLocalization::IsUsable(const CLanguageResource& language) const
{
    return IsUsableLanguageVersion(language.version, m_programVersion);
}

std::wstring CLocalization::GetVersionText(const CLanguageResource& language)
{
    return FormatLanguageVersion(language.version);
}

bool CLocalization::FindVersion(LANGID languageId, FileVersion& version) const
{
    // The first entry with that id wins, and it can be the built-in entry. On false, version is
    // left untouched.
    for (const CLanguageResource& language : m_languages) {
        if (language.languageId == languageId) {
            version = language.version;
            return true;
        }
    }
    return false;
}

void CLocalization::FillLanguageMenu(HMENU menu) const
{
    HMENU parent = nullptr;
    int position = 0;
    // The menu must hold a placeholder item with ID_LANGUAGE_FIRST; without one nothing changes.
    if (!FindCommandItem(menu, ID_LANGUAGE_FIRST, parent, position))
        return;

    std::vector<bool> usable;
    for (const CLanguageResource& language : m_languages)
        usable.push_back(IsUsable(language));
    // A grayed layout only disables the placeholder and builds no popup.
    const LanguageMenuLayout layout = LayOutLanguageMenu(usable, m_currentIndex);
    if (layout.menuGrayed) {
        EnableMenuItem(parent, position, MF_BYPOSITION | MF_GRAYED);
        return;
    }

    UniqueMenu popup(CreatePopupMenu());
    if (!popup)
        return;
    // Item i gets command ID_LANGUAGE_FIRST + i, so a command maps back to m_languages[i] only
    // while the list is unchanged since the menu was filled.
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        UINT flags = MF_STRING;
        if (layout.items[i].grayed)
            flags |= MF_GRAYED;
        if (layout.items[i].checked)
            flags |= MF_CHECKED;
        AppendMenuW(popup.get(), flags, ID_LANGUAGE_FIRST + i, m_languages[i].name.c_str());
    }

    wchar_t title[128] = {};
    GetMenuStringW(parent, static_cast<UINT>(position), title, static_cast<int>(std::size(title)), MF_BYPOSITION);
    // The placeholder's title and its grayed or disabled state carry over to the popup item. If
    // ModifyMenuW fails, popup still owns and destroys the menu.
    const UINT state = GetMenuState(parent, static_cast<UINT>(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
    // The menu owns the popup from here on.
    if (ModifyMenuW(parent, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | state,
                    reinterpret_cast<UINT_PTR>(popup.get()), title))
        popup.release();
}

void CLocalization::StartFolderWatch(HWND window)
{
    std::wstring folder = m_programFolder;
    if (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    m_folderWatch = CFolderWatch::Start(window, kMsgFolderChanged, folder);
}

bool CLocalization::OnFolderChanged(WPARAM wParam, LPARAM lParam)
{
    const std::wstring path = CFolderWatch::NotifiedPath(wParam, lParam);
    bool changed;
    // With no name, the current listing is compared with the snapshot. With a name, the change
    // counts only if the old or new name is a library name.
    if (path.empty())   // the file-system watch does not name the file
        changed = ListLibraryFiles() != m_listedFiles;
    else
        changed = IsLanguageLibraryName(path) || IsLanguageLibraryName(CFolderWatch::NotifiedNewPath(wParam, lParam));
    if (changed)
        RebuildLanguages();
    return changed;
}

std::vector<std::wstring> CLocalization::ListLibraryFiles() const
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    UniqueFindFile find(FindFirstFileW((m_programFolder + kLibraryPattern).c_str(), &found));
    if (!find)
        return files;
    do {
        // Each file is keyed by its name, the low word of its size and the low word of its write
        // time, so a replaced file with the same name still differs.
        files.push_back(std::wstring(found.cFileName) + L'|' + std::to_wstring(found.nFileSizeLow) + L'|' +
                        std::to_wstring(found.ftLastWriteTime.dwLowDateTime));
    } while (FindNextFileW(find.get(), &found));
    return files;
}
