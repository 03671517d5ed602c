/*
 * Draws a menu resource's popup with images, a side banner and its own colours for the length of
 * one Track call. Track calls Prepare, which reads the DPI, theme, menu fonts, image strips and
 * banner, and then PrepareMenu walks the popup and its submenus. For each entry it keeps an Item
 * and marks the entry owner-drawn, with the Item's address as the item data. While TrackPopupMenu
 * runs, the owner window is subclassed so that OwnerProc hands that menu's measure, draw and
 * mnemonic messages to Measure, Draw and OnMenuChar. Afterwards Restore writes back each entry's
 * type and text and frees the Items.
 */
#include "ui/FancyMenu.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <cwctype>

#include "ui/TrayMenuRules.h"
#include "ui/rc/ArtIds.h"
#include "util/Resources.h"

namespace {

// Pairs the SetWindowSubclass call in Track with its RemoveWindowSubclass; the callback and this
// id together name the subclass.
constexpr UINT_PTR kSubclassId = 0x51F3;
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kSmallImage = 16;
// Both image sizes are in pixels at 96 DPI; Prepare scales them with MulDiv, so at 144 DPI the
// small size becomes 24.
constexpr int kLargeImage = 27;
constexpr int kCellMargin = 4;   // each image cell is the image plus this

// A bitmap of the resource module, else of the program.
HBITMAP LoadArt(UINT id)
{
    return static_cast<HBITMAP>(LoadPicture(id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// The bitmap drawn at another size (colour on colour: magenta stays exact).
HBITMAP Stretch(HBITMAP source, int width, int height)
{
    BITMAP info{};
    GetObjectW(source, sizeof info, &info);
    const HDC screen = GetDC(nullptr);
    HBITMAP result = CreateCompatibleBitmap(screen, width, height);
    const HDC from = CreateCompatibleDC(screen);
    const HDC to = CreateCompatibleDC(screen);
    const HGDIOBJ oldFrom = SelectObject(from, source);
    const HGDIOBJ oldTo = SelectObject(to, result);
    // COLORONCOLOR drops rows and columns instead of blending them, so the magenta key pixels keep
    // their exact colour and ImageList_AddMasked still finds them.
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The original objects go back into the DCs before the DCs are deleted, so neither bitmap is
    // left selected into a deleted DC.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return result;
}

// A strip of square images with magenta as the transparent colour, scaled
// to the size; null when the bitmap is missing.
UniqueImageList LoadStrip(UINT id, int size, int scaled)
{
    UniqueGdiObject bitmap(LoadArt(id));
    if (!bitmap)
        return UniqueImageList();
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    // The images are square and laid side by side, so a strip 160 pixels wide at size 16 holds 10
    // images.
    const int count = info.bmWidth / size;
    // A bitmap narrower than one image gives no list.
    if (count <= 0)
        return UniqueImageList();
    if (scaled != size)
        bitmap.reset(Stretch(static_cast<HBITMAP>(bitmap.get()), count * scaled, scaled));
    UniqueImageList list(ImageList_Create(scaled, scaled, ILC_COLOR24 | ILC_MASK, count, 0));
    // Each magenta pixel becomes transparent through the list's mask.
    if (list)
        ImageList_AddMasked(list.get(), static_cast<HBITMAP>(bitmap.get()), kTransparent);
    return list;
}

// Looks up IsThemeActive in uxtheme.dll at run time; the answer is false when the library or the
// function is absent.
bool IsThemeActiveNow()
{
    const HMODULE theme = LoadLibraryW(L"uxtheme.dll");
    if (!theme)
        return false;
    using IsThemeActiveFunction = BOOL(WINAPI*)();
    const auto isActive =
        reinterpret_cast<IsThemeActiveFunction>(reinterpret_cast<void*>(GetProcAddress(theme, "IsThemeActive")));
    const bool active = isActive && isActive();
    FreeLibrary(theme);
    return active;
}

// The character after the first single ampersand, in upper case. A doubled ampersand is literal
// text and is skipped, so "Save && &Close" gives C. Without one, or with only a trailing
// ampersand, the answer is 0.
wchar_t MnemonicOf(const std::wstring& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return static_cast<wchar_t>(std::towupper(text[i + 1]));
        ++i;
    }
    return 0;
}

}  // namespace

// One menu entry as PrepareMenu found it. Its address is the entry's owner-draw item data, which
// is how OwnerProc, Measure and Draw find it.
struct CFancyMenu::Item {
    HMENU menu = nullptr;
    // The index within menu; every SetMenuItemInfoW call here addresses the entry by position.
    int position = 0;
    // 0 for an entry that opens a submenu, so the default-item test in Draw never matches it.
    UINT command = 0;
    UINT type = 0;          // the item's own type, restored after tracking
    std::wstring text;
    // The index into the image strip, or -1 when the entry shows no image.
    int image = -1;
    bool topLevel = false;
    bool separator = false;
    int top = 0;            // top-level items: offset from the top of the menu
    // Pixels at the current DPI; Measure reports it and the top-level offsets add it up.
    int height = 0;
};

// The eight colours of the drawn look.
struct CFancyMenu::Palette {
    COLORREF background, text, selection, selectedText, disabledText, imageColumn, separator, banner;

    static Palette Get(bool themed)
    {
        // Visual styles get fixed colours; without them the colours come from the system scheme.
        if (themed)
            return {RGB(250, 250, 252), RGB(24, 24, 28),    RGB(204, 228, 247), RGB(0, 0, 0),
                    RGB(150, 150, 156), RGB(236, 238, 243), RGB(214, 216, 222), RGB(38, 84, 140)};
        // The classic look follows the user's colour scheme (high contrast too).
        return {GetSysColor(COLOR_MENU),      GetSysColor(COLOR_MENUTEXT),  GetSysColor(COLOR_HIGHLIGHT),
                GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_BTNFACE),
                GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_ACTIVECAPTION)};
    }
};

// An image set: the normal strip and its grayed copy.
class CFancyMenu::ImageSet {
public:
    // Both strips are loaded at the same scaled size; a grayed strip that fails to load leaves
    // Draw using the normal one.
    ImageSet(UINT normalId, UINT grayedId, int size, int scaled)
        : m_normal(LoadStrip(normalId, size, scaled)), m_grayed(LoadStrip(grayedId, size, scaled)), m_size(scaled)
    {
    }
    int GetSize() const { return m_size; }
    bool Draw(int image, HDC dc, int x, int y, bool grayed) const
    {
        HIMAGELIST list = grayed && m_grayed ? m_grayed.get() : m_normal.get();
        // A false result (no image, an index past the strip, or no strip at all) makes the caller
        // draw a check mark instead.
        if (!list || image < 0 || image >= ImageList_GetImageCount(list))
            return false;
        return ImageList_Draw(list, image, dc, x, y, ILD_TRANSPARENT) != FALSE;
    }

private:
    UniqueImageList m_normal;
    UniqueImageList m_grayed;
    int m_size;
};

// A missing resource leaves m_menu null; GetPopup then gives null and Track answers 0.
CFancyMenu::CFancyMenu(UINT menuId) : m_menu(LoadMenuW(GetResourceModule(), MAKEINTRESOURCEW(menuId)))
{
}

CFancyMenu::~CFancyMenu() = default;

HMENU CFancyMenu::GetPopup() const
{
    // The shown popup is submenu 0 of the resource's menu bar.
    return m_menu ? GetSubMenu(m_menu.get(), 0) : nullptr;
}

bool CFancyMenu::IsDrawnLook()
{
    const HDC screen = GetDC(nullptr);
    // Bits per pixel over all planes; a 256-colour screen gives 8 and keeps the plain system menu.
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return bits > 8;
}

UINT CFancyMenu::Track(HWND owner, POINT at, UINT defaultCommand)
{
    const HMENU popup = GetPopup();
    if (!popup)
        return 0;
    // The default is set by command, not by position; Draw shows it in the bold font.
    if (defaultCommand)
        SetMenuDefaultItem(popup, defaultCommand, FALSE);
    // Without an owner window nothing would receive the owner-draw messages, so the plain menu is
    // shown.
    const bool drawn = IsDrawnLook() && owner;
    if (drawn) {
        // Prepare runs before the subclass is set and before TrackPopupMenu, because the first
        // WM_MEASUREITEM already looks up the Items.
        Prepare(owner);
        // The object's address travels as the subclass data; OwnerProc casts it back.
        SetWindowSubclass(owner, &CFancyMenu::OwnerProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
    flags |= GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    if (m_rightToLeft)
        flags |= TPM_LAYOUTRTL;
    // With TPM_RETURNCMD the chosen command comes back as the result instead of as WM_COMMAND; it
    // is 0 when the menu is dismissed.
    const UINT command = static_cast<UINT>(TrackPopupMenu(popup, flags, at.x, at.y, 0, owner, nullptr));
    if (drawn) {
        RemoveWindowSubclass(owner, &CFancyMenu::OwnerProc, kSubclassId);
        // The subclass is removed first. Then Restore makes the entries ordinary again before the
        // Items their item data points to are freed.
        Restore();
    }
    if (owner)
        PostMessageW(owner, WM_NULL, 0, 0);
    return command;
}

// ---- Preparing and restoring the items ----

void CFancyMenu::Prepare(HWND owner)
{
    const HDC screen = GetDC(owner);
    // The owner's vertical DPI; every size below is a 96-DPI value scaled with MulDiv.
    m_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(owner, screen);
    m_themed = IsThemeActiveNow();

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The system menu font is used as it is, and a bold copy serves the default item and all width
    // measuring.
    m_font.reset(CreateFontIndirectW(&metrics.lfMenuFont));
    LOGFONTW bold = metrics.lfMenuFont;
    bold.lfWeight = FW_BOLD;
    m_boldFont.reset(CreateFontIndirectW(&bold));

    m_small = std::make_unique<ImageSet>(IDB_MENU_SMALL, IDB_MENU_SMALL_GRAYED, kSmallImage,
                                         MulDiv(kSmallImage, m_dpi, 96));
    if (m_largeImages)
        m_large = std::make_unique<ImageSet>(IDB_MENU_LARGE, IDB_MENU_LARGE_GRAYED, kLargeImage,
                                             MulDiv(kLargeImage, m_dpi, 96));
    // BannerWidth is 0 unless the banner is asked for, large images are on and the bitmap loads.
    m_bannerSize = {};
    if (m_banner && m_largeImages) {
        m_bannerBitmap.reset(LoadArt(IDB_MENU_BANNER));
        BITMAP info{};
        if (m_bannerBitmap && GetObjectW(m_bannerBitmap.get(), sizeof info, &info))
            m_bannerSize = {info.bmWidth, info.bmHeight};
    }

    m_items.clear();
    // PrepareMenu adds up the top-level heights afresh on each Track.
    m_topLevelHeight = 0;
    // Only the popup's own entries are top-level; PrepareMenu passes false to every submenu it
    // descends into.
    PrepareMenu(GetPopup(), true);
}

void CFancyMenu::PrepareMenu(HMENU menu, bool topLevel)
{
    // The menu font's text height, read once per menu level, sets the least row height.
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, m_font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        wchar_t text[256] = L"";
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        // An entry whose information cannot be read is left as it is and is not owner-drawn.
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        auto item = std::make_unique<Item>();
        item->menu = menu;
        item->position = position;
        item->command = info.hSubMenu ? 0 : info.wID;
        item->type = info.fType;
        item->text = text;
        item->topLevel = topLevel;
        item->separator = (info.fType & MFT_SEPARATOR) != 0;
        item->image = item->separator ? -1 : ImageOf(info.wID, info.hSubMenu);
        // A separator is 7 pixels at 96 DPI. Other rows take the larger of the image cell and the
        // text height plus 6: a 16-pixel text at 96 DPI with a small cell of 20 gives 22.
        item->height = item->separator ? MulDiv(7, m_dpi, 96)
                                       : std::max<int>(CellSize(topLevel), metrics.tmHeight + MulDiv(6, m_dpi, 96));
        if (topLevel) {
            // Running offsets for the banner slices: rows of 22, 22 and 7 get tops 0, 22 and 44,
            // and a total height of 51.
            item->top = m_topLevelHeight;
            m_topLevelHeight += item->height;
        }

        MENUITEMINFOW drawn{};
        drawn.cbSize = sizeof drawn;
        drawn.fMask = MIIM_FTYPE | MIIM_DATA;
        // Setting the type with MFT_OWNERDRAW replaces the entry's text, which is why the Item
        // keeps the text for Restore.
        drawn.fType = info.fType | MFT_OWNERDRAW;
        // The Item stays at this address while it sits in m_items, because moving the unique_ptr
        // does not move the object.
        drawn.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
        SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &drawn);
        m_items.push_back(std::move(item));
        // The parent's Item is stored before the Items of its submenu.
        if (info.hSubMenu)
            PrepareMenu(info.hSubMenu, false);
    }
}

void CFancyMenu::Restore()
{
    for (const auto& item : m_items) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        // The stored type has no MFT_OWNERDRAW, and the item data is cleared so that no entry
        // keeps pointing at a freed Item.
        info.fType = item->type;
        info.dwItemData = 0;
        SetMenuItemInfoW(item->menu, static_cast<UINT>(item->position), TRUE, &info);
        // The text is written back in a second call once the entry is no longer owner-drawn;
        // separators have none.
        if (!item->separator) {
            info.fMask = MIIM_STRING;
            info.dwTypeData = item->text.data();
            SetMenuItemInfoW(item->menu, static_cast<UINT>(item->position), TRUE, &info);
        }
    }
    m_items.clear();
}

int CFancyMenu::ImageOf(UINT command, HMENU submenu) const
{
    if (submenu) {
        // A submenu shows the image bound to the submenu of its first command.
        const UINT first = GetMenuItemID(submenu, 0);
        return first == static_cast<UINT>(-1) ? -1 : MenuImageOf(first, true);
    }
    // Images set with SetImage take precedence over the table.
    const auto extra = m_extraImages.find(command);
    return extra != m_extraImages.end() ? extra->second : MenuImageOf(command, false);
}

int CFancyMenu::CellSize(bool topLevel) const
{
    // The image plus the margin: a large cell at 96 DPI is 27 + 4 = 31, and a small cell at 144
    // DPI is 24 + 6 = 30.
    const int image = topLevel && m_large ? m_large->GetSize() : MulDiv(kSmallImage, m_dpi, 96);
    return image + MulDiv(kCellMargin, m_dpi, 96);
}

int CFancyMenu::BannerWidth() const
{
    // The bitmap's width scaled by DPI, or 0 when no banner loaded.
    return m_bannerSize.cx ? MulDiv(m_bannerSize.cx, m_dpi, 96) : 0;
}

// ---- The owner's messages ----

LRESULT CALLBACK CFancyMenu::OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data)
{
    auto* self = reinterpret_cast<CFancyMenu*>(data);
    // Only messages whose item data is one of this menu's Items are answered; other owner-drawn
    // controls and menus of the window go on to DefSubclassProc.
    const auto owns = [self](ULONG_PTR itemData) {
        return std::any_of(self->m_items.begin(), self->m_items.end(),
                           [itemData](const auto& item) { return reinterpret_cast<ULONG_PTR>(item.get()) == itemData; });
    };
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType == ODT_MENU && owns(measure->itemData)) {
            self->Measure(*measure);
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType == ODT_MENU && owns(draw->itemData)) {
            self->Draw(*draw);
            return TRUE;
        }
        break;
    }
    case WM_MENUCHAR:
        // Answered only for a popup: the low word holds the typed character and lParam the menu.
        if (HIWORD(wParam) & MF_POPUP)
            return self->OnMenuChar(static_cast<wchar_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam));
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void CFancyMenu::Measure(MEASUREITEMSTRUCT& measure) const
{
    const auto* item = reinterpret_cast<const Item*>(measure.itemData);
    measure.itemHeight = static_cast<UINT>(item->height);
    if (item->separator) {
        // A separator asks for 1 pixel, so the menu's width comes from the other entries.
        measure.itemWidth = 1;
        return;
    }
    const HDC dc = GetDC(nullptr);
    // Measured in bold, so the width still fits when the entry is drawn bold as the default.
    const HGDIOBJ old = SelectObject(dc, m_boldFont.get());
    const std::size_t tab = item->text.find(L'\t');
    RECT label{};
    // The count stops at the tab; with no tab, npos makes it the whole text.
    DrawTextW(dc, item->text.c_str(), static_cast<int>(std::min(tab, item->text.size())), &label,
              DT_SINGLELINE | DT_CALCRECT);
    int width = label.right;
    if (tab != std::wstring::npos) {
        RECT accelerator{};
        DrawTextW(dc, item->text.c_str() + tab + 1, -1, &accelerator, DT_SINGLELINE | DT_CALCRECT);
        // 24 pixels at 96 DPI separate the label from the accelerator.
        width += MulDiv(24, m_dpi, 96) + accelerator.right;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const int banner = item->topLevel ? BannerWidth() : 0;
    // At 96 DPI with no banner, a small cell and an 80-pixel label: 0 + 20 + 32 + 80 = 132. The 8
    // and 24 are the same insets Draw gives the text.
    measure.itemWidth = static_cast<UINT>(banner + CellSize(item->topLevel) + MulDiv(8 + 24, m_dpi, 96) + width);
}

void CFancyMenu::Draw(const DRAWITEMSTRUCT& draw) const
{
    const auto* item = reinterpret_cast<const Item*>(draw.itemData);
    // The palette is rebuilt for each entry from the theme state that Prepare captured.
    const Palette palette = Palette::Get(m_themed);
    const HDC dc = draw.hDC;
    RECT rect = draw.rcItem;

    const auto fill = [dc](const RECT& area, COLORREF colour) {
        SetBkColor(dc, colour);
        // ETO_OPAQUE with no text fills the rectangle in the background colour without a brush.
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    };

    if (item->topLevel && BannerWidth()) {
        const RECT banner{rect.left, rect.top, rect.left + BannerWidth(), rect.bottom};
        fill(banner, palette.banner);
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, m_bannerBitmap.get());
        // The banner spans the whole menu; each item shows its slice.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, banner.left, banner.top, banner.right, banner.bottom);
        SetStretchBltMode(dc, COLORONCOLOR);
        // The whole bitmap is stretched over the full top-level height, starting item->top pixels
        // above this row, and clipped to this row's strip. The row at top 22 therefore shows
        // bitmap rows 22 onward.
        StretchBlt(dc, banner.left, rect.top - item->top, BannerWidth(), m_topLevelHeight, source, 0, 0,
                   m_bannerSize.cx, m_bannerSize.cy, SRCCOPY);
        RestoreDC(dc, saved);
        SelectObject(source, old);
        DeleteDC(source);
        rect.left = banner.right;
    }

    const int cell = CellSize(item->topLevel);
    const bool grayed = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // A separator is never drawn selected.
    const bool selected = (draw.itemState & ODS_SELECTED) != 0 && !item->separator;
    RECT column{rect.left, rect.top, rect.left + cell, rect.bottom};
    RECT body{column.right, rect.top, rect.right, rect.bottom};
    if (selected) {
        // A selected row is filled in one colour, image column included.
        fill(rect, palette.selection);
    } else {
        fill(column, palette.imageColumn);
        fill(body, palette.background);
    }

    if (item->separator) {
        const int middle = (rect.top + rect.bottom) / 2;
        // A one-pixel line, inset 4 pixels at 96 DPI from both ends of the body.
        const RECT line{body.left + MulDiv(4, m_dpi, 96), middle, body.right - MulDiv(4, m_dpi, 96), middle + 1};
        fill(line, palette.separator);
        return;
    }

    const ImageSet* images = item->topLevel && m_large ? m_large.get() : m_small.get();
    const int imageSize = images->GetSize();
    const int x = column.left + (cell - imageSize) / 2;
    // The image is centred in the cell: a cell of 31 with an image of 27 leaves 2 on each side.
    const int y = column.top + (column.bottom - column.top - imageSize) / 2;
    if (item->image >= 0 && (draw.itemState & ODS_CHECKED)) {
        // A checked item with an image shows it on a framed ground.
        const int gap = MulDiv(2, m_dpi, 96);
        const RECT frame{x - gap, y - gap, x + imageSize + gap, y + imageSize + gap};
        // The frame is drawn before the image, so the image sits on it.
        fill(frame, palette.selection);
        const HBRUSH brush = CreateSolidBrush(palette.text);
        FrameRect(dc, &frame, brush);
        DeleteObject(brush);
    }
    const bool drewImage = images->Draw(item->image, dc, x, y, grayed);
    if (!drewImage && (draw.itemState & ODS_CHECKED)) {
        // The check mark (a bullet for a radio item) of the Marlett font
        // stands in for an image.
        HFONT marlett = CreateFontW(-MulDiv(12, m_dpi, 96), 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0,
                                    L"Marlett");
        const HGDIOBJ old = SelectObject(dc, marlett);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, grayed ? palette.disabledText : selected ? palette.selectedText : palette.text);
        DrawTextW(dc, (item->type & MFT_RADIOCHECK) ? L"h" : L"a", 1, &column, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        SelectObject(dc, old);
        DeleteObject(marlett);
    }

    // The entry is bold when the system flags it as default or when its command is the menu's
    // default item set in Track.
    const bool isDefault = (draw.itemState & ODS_DEFAULT) != 0 ||
                           (item->command && GetMenuDefaultItem(item->menu, FALSE, 0) == item->command);
    const HGDIOBJ oldFont = SelectObject(dc, isDefault ? m_boldFont.get() : m_font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, grayed ? palette.disabledText : selected ? palette.selectedText : palette.text);
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (draw.itemState & ODS_NOACCEL)
        format |= DT_HIDEPREFIX;
    if (m_rightToLeft)
        format |= DT_RTLREADING;
    RECT textArea = body;
    textArea.left += MulDiv(8, m_dpi, 96);
    textArea.right -= MulDiv(24, m_dpi, 96);
    const std::size_t tab = item->text.find(L'\t');
    // The label is drawn left-aligned and the accelerator right-aligned in the same area, which
    // has the same insets Measure allowed for.
    DrawTextW(dc, item->text.c_str(), static_cast<int>(std::min(tab, item->text.size())), &textArea,
              format | DT_LEFT);
    if (tab != std::wstring::npos)
        DrawTextW(dc, item->text.c_str() + tab + 1, -1, &textArea, format | DT_RIGHT);
    SelectObject(dc, oldFont);
}

LRESULT CFancyMenu::OnMenuChar(wchar_t key, HMENU menu) const
{
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(key));
    std::vector<int> matches;
    // Only entries of the menu being shown are compared, with both sides in upper case.
    for (const auto& item : m_items)
        if (item->menu == menu && !item->separator && MnemonicOf(item->text) == wanted)
            matches.push_back(item->position);
    if (matches.empty())
        return MAKELRESULT(0, MNC_IGNORE);
    if (matches.size() == 1)
        return MAKELRESULT(matches.front(), MNC_EXECUTE);
    // Several items share the key: each press selects the next one.
    int current = -1;
    const int count = GetMenuItemCount(menu);
    // Finds the highlighted entry, or -1 when there is none.
    for (int i = 0; i < count; ++i)
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
            current = i;
    // Picks the next match after the highlight and wraps around: with matches at 1 and 4, a
    // highlight at 1 selects 4 and a highlight at 4 selects 1.
    for (int position : matches)
        if (position > current)
            return MAKELRESULT(position, MNC_SELECT);
    return MAKELRESULT(matches.front(), MNC_SELECT);
}
