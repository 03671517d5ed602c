// The German language library as it ships holds a counterpart of every
// string, dialog, menu and accelerator table of the program, with the same
// numbers, the same controls and commands, and the same printf
// placeholders; every German menu level, and every dialog of either
// language, gives each item an access key of its own.

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/AccessKeys.h"
#include "ui/UiResources.h"
#include "util/Folders.h"
#include "util/UniqueHandle.h"

namespace {

HMODULE Program()
{
    return GetModuleHandleW(nullptr);
}

UniqueModule LoadGerman()
{
    std::wstring path;
    GetModulePath(nullptr, path);
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"languages\\QxResDeu.dll";
    return UniqueModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// The test program's own pages and texts (FrameTest.rc) are numbered from
// here on; they are not the program's.
constexpr WORD kFirstTestResource = 60000;

std::set<WORD> ResourceIds(HMODULE module, LPCWSTR type)
{
    std::set<WORD> ids;
    EnumResourceNamesW(
        module, type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::set<WORD>*>(found)->insert(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    // A string table block holds the strings (block - 1) * 16 to block * 16 - 1.
    const WORD first = type == RT_STRING ? kFirstTestResource / 16 + 1 : kFirstTestResource;
    ids.erase(ids.lower_bound(first), ids.end());
    return ids;
}

// Every string of the module by number (a string table block holds 16).
std::map<UINT, std::wstring> Strings(HMODULE module)
{
    std::map<UINT, std::wstring> strings;
    for (const WORD block : ResourceIds(module, RT_STRING)) {
        for (UINT id = (block - 1u) * 16u; id < block * 16u; ++id) {
            const wchar_t* text = nullptr;
            const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
            if (length > 0)
                strings[id] = std::wstring(text, static_cast<std::size_t>(length));
        }
    }
    return strings;
}

std::vector<std::wstring> Placeholders(const std::wstring& text)
{
    static const std::wregex placeholder(L"%[-+ #0]*[0-9*]*(\\.[0-9*]+)?(hh|h|ll|l|L|I64)?[a-zA-Z%]");
    std::vector<std::wstring> found;
    for (std::wsregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.push_back(it->str());
    return found;
}

// A control of a dialog template: its number, its class and its text.
struct Control {
    DWORD id;
    std::wstring className;
    std::wstring text;
};

struct Dialog {
    bool extended = false;
    std::vector<Control> controls;
};

// Reads an extended dialog template (the only kind the resource compiler
// makes of DIALOGEX).
class TemplateReader {
public:
    explicit TemplateReader(const BYTE* data) : m_start(data), m_at(data) {}

    Dialog Read()
    {
        Dialog dialog;
        if (Word() != 1 || Word() != 0xFFFF)
            return dialog;
        dialog.extended = true;
        Dword();   // help id
        Dword();   // extended style
        const DWORD style = Dword();
        const WORD count = Word();
        m_at += 4 * sizeof(short);
        NameOrNumber();   // menu
        NameOrNumber();   // class
        NameOrNumber();   // caption
        if (style & DS_SETFONT) {
            m_at += 2 * sizeof(WORD) + 2;
            NameOrNumber();
        }
        for (WORD i = 0; i < count; ++i) {
            AlignToDword();
            Dword();   // help id
            Dword();   // extended style
            Dword();   // style
            m_at += 4 * sizeof(short);
            Control control;
            control.id = Dword();
            control.className = NameOrNumber();
            control.text = NameOrNumber();
            m_at += Word();   // creation data
            dialog.controls.push_back(control);
        }
        return dialog;
    }

private:
    WORD Word()
    {
        const WORD value = *reinterpret_cast<const WORD*>(m_at);
        m_at += sizeof(WORD);
        return value;
    }
    DWORD Dword()
    {
        const DWORD value = *reinterpret_cast<const DWORD*>(m_at);
        m_at += sizeof(DWORD);
        return value;
    }
    // A text, or "#n" for a number (0xFFFF followed by it).
    std::wstring NameOrNumber()
    {
        if (*reinterpret_cast<const WORD*>(m_at) == 0xFFFF) {
            m_at += sizeof(WORD);
            return L"#" + std::to_wstring(Word());
        }
        std::wstring text(reinterpret_cast<const wchar_t*>(m_at));
        m_at += (text.size() + 1) * sizeof(wchar_t);
        return text;
    }
    void AlignToDword() { m_at += (4 - (m_at - m_start) % 4) % 4; }

    const BYTE* m_start;
    const BYTE* m_at;
};

// "number class" of each control, in the order of the template.
std::vector<std::wstring> Controls(const Dialog& dialog)
{
    std::vector<std::wstring> controls;
    for (const Control& control : dialog.controls)
        controls.push_back(std::to_wstring(static_cast<int>(control.id)) + L" " + control.className);
    return controls;
}

Dialog ReadDialog(HMODULE module, WORD id)
{
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    return data ? TemplateReader(data).Read() : Dialog{};
}

std::vector<ui_driver::MenuEntry> ReadMenuResource(HMODULE module, WORD id)
{
    const UniqueMenu menu(LoadMenuW(module, MAKEINTRESOURCEW(id)));
    return menu ? ui_driver::ReadMenu(menu.get()) : std::vector<ui_driver::MenuEntry>{};
}

// The shape of a menu: commands, separators and submenus, without texts.
std::wstring Shape(const std::vector<ui_driver::MenuEntry>& entries)
{
    std::wstring shape;
    for (const ui_driver::MenuEntry& entry : entries) {
        if (entry.separator)
            shape += L"- ";
        else if (!entry.submenu.empty())
            shape += L"[" + Shape(entry.submenu) + L"] ";
        else
            shape += std::to_wstring(entry.id) + L" ";
    }
    return shape;
}

std::set<WORD> AcceleratorCommands(HMODULE module, WORD id)
{
    std::set<WORD> commands;
    const HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(id));
    if (!table)
        return commands;
    std::vector<ACCEL> entries(static_cast<std::size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
    for (const ACCEL& entry : entries)
        commands.insert(entry.cmd);
    return commands;
}

class GermanLibraryTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(german) << "languages\\QxResDeu.dll is missing"; }

    UniqueModule german = LoadGerman();
};

TEST_F(GermanLibraryTest, TranslatesEveryStringWithTheSamePlaceholders)
{
    const std::map<UINT, std::wstring> english = Strings(Program());
    const std::map<UINT, std::wstring> translated = Strings(german.get());
    ASSERT_GT(english.size(), 100u);
    for (const auto& [id, text] : english) {
        const auto found = translated.find(id);
        if (found == translated.end()) {
            ADD_FAILURE() << "string " << id << " has no German text";
            continue;
        }
        EXPECT_EQ(Placeholders(found->second), Placeholders(text)) << "string " << id;
    }
    for (const auto& [id, text] : translated)
        EXPECT_TRUE(english.count(id)) << "German string " << id << " is not the program's";
}

TEST_F(GermanLibraryTest, HasEveryDialogWithTheSameControls)
{
    std::set<WORD> english = ResourceIds(Program(), RT_DIALOG);
    // The main window is never shown: it is made from the program itself.
    english.erase(IDD_MAIN);
    EXPECT_EQ(ResourceIds(german.get(), RT_DIALOG), english);
    for (const WORD id : english) {
        const Dialog original = ReadDialog(Program(), id);
        const Dialog translated = ReadDialog(german.get(), id);
        ASSERT_TRUE(original.extended && translated.extended) << "dialog " << id;
        EXPECT_EQ(Controls(translated), Controls(original)) << "dialog " << id;
    }
}

TEST_F(GermanLibraryTest, HasEveryMenuAndAcceleratorTableWithTheSameCommands)
{
    const std::set<WORD> menus = ResourceIds(Program(), RT_MENU);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(ResourceIds(german.get(), RT_MENU), menus);
    for (const WORD id : menus)
        EXPECT_EQ(Shape(ReadMenuResource(german.get(), id)), Shape(ReadMenuResource(Program(), id))) << "menu " << id;

    const std::set<WORD> tables = ResourceIds(Program(), RT_ACCELERATOR);
    EXPECT_EQ(ResourceIds(german.get(), RT_ACCELERATOR), tables);
    for (const WORD id : tables)
        EXPECT_EQ(AcceleratorCommands(german.get(), id), AcceleratorCommands(Program(), id)) << "table " << id;
}

TEST_F(GermanLibraryTest, EveryGermanMenuLevelAndDialogGivesEachItemItsOwnAccessKey)
{
    for (const WORD id : ResourceIds(german.get(), RT_MENU))
        EXPECT_EQ(SharedAccessKeysOfEveryLevel(ReadMenuResource(german.get(), id)), std::vector<std::wstring>{})
            << "menu " << id;
    for (const HMODULE module : {Program(), german.get()}) {
        for (const WORD id : ResourceIds(module, RT_DIALOG)) {
            std::vector<std::wstring> texts;
            for (const Control& control : ReadDialog(module, id).controls)
                texts.push_back(control.text);
            EXPECT_EQ(SharedAccessKeys(texts), L"") << "dialog " << id << (module == Program() ? "" : " (German)");
        }
    }
}

}  // namespace
