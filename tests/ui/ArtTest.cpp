// The program's pictures as the windows load them: every bitmap strip with
// its cells, every icon with its sizes, every animation playable by the
// animation control. A screenshot shows them drawn as the windows draw them
// (through image lists, magenta transparent).

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/UiDriver.h"
#include "ui/UiResources.h"
#include "util/UniqueHandle.h"

namespace {

// The handle of the module that started the process, so every resource below is looked up in the
// test executable itself; the art must be linked into it.
HINSTANCE Module()
{
    return GetModuleHandleW(nullptr);
}

// One bitmap strip resource as the windows load it: its id, the size of one cell, and the fewest
// cells it may have. The name labels the test instance and its failure output.
struct StripCase {
    const char* name;
    UINT id;
    int cellWidth;
    int cellHeight;
    // A lower bound, so a strip that gains cells still passes.
    int minimumCells;
};

// gtest shows the case by its name, not as a dump of its bytes.
void PrintTo(const StripCase& strip, std::ostream* out)
{
    *out << strip.name;
}

// Menu strips: the command images 0..19 and one per connection kind.
const StripCase kStrips[] = {
    {"MenuSmall", IDB_MENU_SMALL, 16, 16, 24},
    {"MenuSmallGrayed", IDB_MENU_SMALL_GRAYED, 16, 16, 24},
    {"MenuLarge", IDB_MENU_LARGE, 27, 27, 24},
    {"MenuLargeGrayed", IDB_MENU_LARGE_GRAYED, 27, 27, 24},
    {"StatusImages", IDB_STATUS_IMAGES, 16, 16, 6},
    {"Toolbar", IDB_TOOLBAR, 16, 16, 4},
    {"ToolbarHot", IDB_TOOLBAR_HOT, 16, 16, 4},
    {"ToolbarDisabled", IDB_TOOLBAR_DISABLED, 16, 16, 4},
    {"Tabs", IDB_STATUS_TABS, 16, 16, 3},
    {"Identities", IDB_IDENTITIES, 16, 16, 1},
    {"ServiceTree", IDB_SERVICE_TREE, 16, 16, 10},
};

class StripTest : public testing::TestWithParam<StripCase> {};

// Each cell holds a picture (not only magenta) on a magenta ground.
TEST_P(StripTest, LoadsAsA24BitStripOfDrawnCellsOnMagenta)
{
    const StripCase& c = GetParam();
    // LR_CREATEDIBSECTION gives a DIB section, whose pixels can be read directly through bmBits
    // below.
    UniqueGdiObject bitmap(LoadImageW(Module(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_TRUE(bitmap) << c.id;
    DIBSECTION dib{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; a device-dependent bitmap
    // returns the smaller BITMAP size and fails here.
    ASSERT_EQ(GetObjectW(bitmap.get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    // Three bytes per pixel, which the pixel addressing below relies on.
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(dib.dsBm.bmHeight, c.cellHeight);
    // The width must be a whole number of cells: a 16-pixel strip 384 wide gives 24 cells, while
    // 390 wide fails.
    EXPECT_EQ(dib.dsBm.bmWidth % c.cellWidth, 0);
    const int cells = dib.dsBm.bmWidth / c.cellWidth;
    EXPECT_GE(cells, c.minimumCells);

    const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
    ASSERT_NE(bits, nullptr);
    // Counts the pixels of each cell separately, so one empty cell cannot hide among drawn ones.
    for (int cell = 0; cell < cells; ++cell) {
        int magenta = 0, drawn = 0;
        for (int y = 0; y < c.cellHeight; ++y) {
            // Cell 2 of a 16-pixel strip covers x from 32 to 47.
            for (int x = cell * c.cellWidth; x < (cell + 1) * c.cellWidth; ++x) {
                // Rows are stepped by bmWidthBytes, the stride padded to a multiple of four bytes,
                // not by width times three. The counts do not depend on row order, so a bottom-up
                // DIB is counted the same.
                const BYTE* p = bits + y * dib.dsBm.bmWidthBytes + x * 3;   // blue, green, red
                (p[0] == 255 && p[1] == 0 && p[2] == 255 ? magenta : drawn) += 1;
            }
        }
        // More drawn pixels than one row of the cell: a 16 by 16 cell needs at least 17. Only
        // exact 255, 0, 255 counts as magenta; near-magenta counts as drawn.
        EXPECT_GT(drawn, c.cellWidth) << "cell " << cell << " is empty";
        // The image lists use exact magenta as the mask colour, so a cell without it would draw
        // with no transparent pixel.
        EXPECT_GT(magenta, 0) << "cell " << cell << " has no transparent pixel";
    }
}

// Names each instance after its case, such as
// Art/StripTest.LoadsAsA24BitStripOfDrawnCellsOnMagenta/MenuSmall, instead of an index.
INSTANTIATE_TEST_SUITE_P(Art, StripTest, testing::ValuesIn(kStrips),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(ArtTest, BannerIsAnUprightStrip)
{
    UniqueGdiObject bitmap(
        LoadImageW(Module(), MAKEINTRESOURCEW(IDB_MENU_BANNER), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_NE(GetObjectW(bitmap.get(), sizeof info, &info), 0);
    EXPECT_EQ(info.bmBitsPixel, 24);
    // Upright: a banner 20 pixels wide must be more than 80 tall.
    EXPECT_GT(info.bmHeight, 4 * info.bmWidth);
}

// The assistants' header picture and watermark at their Wizard 97 sizes,
// as the wizard frame loads them.
TEST(ArtTest, AssistantPicturesHaveTheWizardSizes)
{
    const struct {
        UINT id;
        LONG width, height;
    } pictures[] = {{IDB_WIZARD_HEADER, 49, 49}, {IDB_WIZARD_WATERMARK, 164, 314}};
    // The ASSERTs in the loop stop at the first picture that fails to load.
    for (const auto& picture : pictures) {
        UniqueGdiObject bitmap(
            LoadImageW(Module(), MAKEINTRESOURCEW(picture.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_TRUE(bitmap) << picture.id;
        BITMAP info{};
        ASSERT_NE(GetObjectW(bitmap.get(), sizeof info, &info), 0);
        EXPECT_EQ(info.bmBitsPixel, 24) << picture.id;
        EXPECT_EQ(info.bmWidth, picture.width) << picture.id;
        EXPECT_EQ(info.bmHeight, picture.height) << picture.id;
    }
}

#pragma pack(push, 2)
// The layout of one entry of a group icon directory resource; packing to 2 keeps the entry at 14
// bytes, so the WORD id directly follows the DWORD size as it does in the resource.
struct GroupIconEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// The 6-byte start of the directory; count entries follow it immediately.
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Every icon has its own 32-bit images with alpha at 16, 32 and 48 pixels,
// so that none is scaled from another size.
TEST(ArtTest, IconsHaveThreeSizesWithAlpha)
{
    for (const UINT id : {IDI_QUORVEX, IDI_TRAY_ONLINE, IDI_TRAY_OFFLINE, IDI_TRAY_FAILED, IDI_TRAY_DISABLED}) {
        SCOPED_TRACE(id);
        const HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));   // RT_GROUP_ICON
        ASSERT_NE(found, nullptr);
        const auto* header = static_cast<const GroupIconHeader*>(LockResource(LoadResource(Module(), found)));
        ASSERT_NE(header, nullptr);
        // With the packing, header + 1 points just past the 6 header bytes, where the first entry
        // starts.
        const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
        std::vector<int> sizes;
        for (WORD i = 0; i < header->count; ++i) {
            EXPECT_EQ(entries[i].bitCount, 32);
            sizes.push_back(entries[i].width);
        }
        // Exactly these three sizes in this order: a fourth image or a different order fails.
        EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
        // Loading at each size checks that the system builds a usable icon from the group at that
        // size.
        for (const int size : {16, 32, 48}) {
            UniqueIcon icon(static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
            EXPECT_TRUE(icon) << size;
        }
    }
}

// The tray states and the program have pictures of their own, not one
// picture under five names.
TEST(ArtTest, TrayStateIconsDiffer)
{
    // The raw bytes of each icon's 16-pixel image, kept so they can be compared pairwise.
    std::vector<std::vector<BYTE>> images;
    for (const UINT id : {IDI_QUORVEX, IDI_TRAY_ONLINE, IDI_TRAY_OFFLINE, IDI_TRAY_FAILED, IDI_TRAY_DISABLED}) {
        // LookupIconIdFromDirectoryEx picks the image in the group that best fits 16 by 16 (TRUE
        // for an icon, 0 for default colours) and returns that image's resource id.
        const int resource = LookupIconIdFromDirectoryEx(
            static_cast<BYTE*>(LockResource(LoadResource(
                Module(), FindResourceW(Module(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14))))),
            TRUE, 16, 16, 0);
        const HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(3));   // RT_ICON
        ASSERT_NE(found, nullptr);
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(Module(), found)));
        images.emplace_back(data, data + SizeofResource(Module(), found));
    }
    // Five icons give ten pairs, and each pair must differ. Only the bytes are compared, so two
    // images with different bytes but the same look would still pass.
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << i << " and " << j;
}

// An animation control created by Open, with the resource it was asked to play.
struct Animation {
    UINT id;
    HWND control;
};

// A window that draws every strip through a masked image list, the banner
// and the icons, with the animations playing below.
class CArtWindow {
public:
    // Registers the class, creates an 800 by 400 visible popup at the screen origin, and passes
    // this so the procedure can find the object. Then it loads one image list per strip and the
    // banner; painting waits for messages to be pumped, and Paint skips missing lists.
    CArtWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = Module();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"QxArtTestWindow";
        // The result is not checked; when the class is already registered in this process, the
        // call fails and creation uses that registration.
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, windowClass.lpszClassName, L"Art", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0,
                                   800, 400, nullptr, nullptr, Module(), this);
        for (const StripCase& c : kStrips) {
            // A cell width splits the strip into images of that width; the magenta mask colour
            // makes those pixels transparent when drawn with ILD_TRANSPARENT.
            HIMAGELIST list = ImageList_LoadImageW(Module(), MAKEINTRESOURCEW(c.id), c.cellWidth, 0,
                                                   RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
            // Failed loads are stored as null too, so m_lists[i] always belongs to kStrips[i], as
            // Paint and the test index them.
            m_lists.push_back(list);
        }
        // Loaded without LR_CREATEDIBSECTION, as a device-dependent bitmap for BitBlt in Paint.
        m_banner.reset(LoadImageW(Module(), MAKEINTRESOURCEW(IDB_MENU_BANNER), IMAGE_BITMAP, 0, 0, 0));
    }
    // The animation controls are child windows, so they go with the parent window; the image lists
    // are destroyed one by one.
    ~CArtWindow()
    {
        if (m_window)
            DestroyWindow(m_window);
        for (HIMAGELIST list : m_lists)
            if (list)
                ImageList_Destroy(list);
    }

    HWND Get() const { return m_window; }
    const std::vector<HIMAGELIST>& Lists() const { return m_lists; }

    // An animation control at the place; its open answer.
    bool Open(UINT id, int x, int y)
    {
        const HWND control = CreateWindowExW(0, ANIMATE_CLASSW, L"",
                                             WS_CHILD | WS_VISIBLE | ACS_TRANSPARENT | ACS_AUTOPLAY, x, y, 32, 32,
                                             m_window, nullptr, Module(), nullptr);
        // Recorded before the open, so a control whose clip fails to open is listed as well.
        m_animations.push_back({id, control});
        return SendMessageW(control, ACM_OPENW, reinterpret_cast<WPARAM>(Module()), reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(id))) != FALSE;
    }

private:
    // WM_NCCREATE stores the this passed to CreateWindowExW. Messages sent before it, such as
    // WM_GETMINMAXINFO, find no object and go to DefWindowProcW.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<CArtWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_PAINT && self) {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            self->Paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // Draws one row per strip from y = 8, with cells from x = 40 every cellWidth + 4 pixels (40,
    // 60, 80 for 16-pixel cells), so the banner at x = 8 fits to the left. The eleven rows take
    // 198 pixels plus 44 of gaps, so y reaches 250.
    void Paint(HDC dc) const
    {
        int y = 8;
        for (size_t i = 0; i < m_lists.size(); ++i) {
            // A missing list draws nothing, but its row still takes its height, so later rows keep
            // their places.
            const int count = m_lists[i] ? ImageList_GetImageCount(m_lists[i]) : 0;
            int x = 40;
            for (int k = 0; k < count; ++k) {
                ImageList_Draw(m_lists[i], k, dc, x, y, ILD_TRANSPARENT);
                x += kStrips[i].cellWidth + 4;
            }
            y += kStrips[i].cellHeight + 4;
        }
        if (m_banner) {
            const HDC memory = CreateCompatibleDC(dc);
            const HGDIOBJ old = SelectObject(memory, m_banner.get());
            BITMAP info{};
            GetObjectW(m_banner.get(), sizeof info, &info);
            BitBlt(dc, 8, 8, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
            // The old bitmap is selected back before DeleteDC, so the banner is not left selected
            // in the deleted DC.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        int x = 40;
        // Icons start at y = 258, below the last strip row.
        y += 8;
        for (const UINT id : {IDI_QUORVEX, IDI_TRAY_ONLINE, IDI_TRAY_OFFLINE, IDI_TRAY_FAILED, IDI_TRAY_DISABLED}) {
            for (const int size : {16, 32, 48}) {
                UniqueIcon icon(static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
                // Bottom-aligns the sizes on a 48-pixel line: the 16-pixel icon is drawn at y +
                // 32, the 32-pixel one at y + 16, and the 48-pixel one at y.
                DrawIconEx(dc, x, y + 48 - size, icon.get(), size, size, 0, nullptr, DI_NORMAL);
                x += size + 4;
            }
            // Each program or tray icon takes 16 + 32 + 48 + 12 = 96 pixels plus this 8-pixel gap,
            // so the five groups span x from 40 to 560.
            x += 8;
        }
    }

    HWND m_window = nullptr;
    // Parallel to kStrips; entries may be null.
    std::vector<HIMAGELIST> m_lists;
    UniqueGdiObject m_banner;
    std::vector<Animation> m_animations;
};

TEST(ArtTest, AnimationsOpenAndStripsDrawThroughImageLists)
{
    // Registers the animation control class before Open creates ANIMATE_CLASSW windows; without it
    // the creation fails.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_ANIMATE_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    CArtWindow window;
    ASSERT_NE(window.Get(), nullptr);
    for (size_t i = 0; i < window.Lists().size(); ++i) {
        ASSERT_NE(window.Lists()[i], nullptr) << kStrips[i].name;
        EXPECT_GE(ImageList_GetImageCount(window.Lists()[i]), kStrips[i].minimumCells) << kStrips[i].name;
    }
    // The three controls stand side by side at y = 340, under the icon row, which ends near y =
    // 306.
    EXPECT_TRUE(window.Open(IDR_AVI_UPDATING, 40, 340));
    EXPECT_TRUE(window.Open(IDR_AVI_UPDATING_256, 80, 340));
    EXPECT_TRUE(window.Open(IDR_AVI_WAIT, 120, 340));

    // Let the animations run a few frames before the picture.
    const DWORD end = GetTickCount() + 400;
    while (GetTickCount() < end) {
        MSG msg;
        // Dispatching lets WM_PAINT and the animations' own messages run; without the pump, the
        // screenshot would show an unpainted window.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
    ui_driver::SaveScreenshot(L"art");
}

}  // namespace
