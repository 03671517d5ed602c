/*
 * Builds one 16 x 16 image list from two menu bitmaps: first the four connection kinds as they
 * are, then the same four greyed. IndexOf maps a kind and its presence to a row of that list and
 * falls back when a strip could not be added.
 */
#include "ui/ConnectionImages.h"

#include "ui/Pictures.h"
#include "ui/UiResources.h"

namespace {

// The connection kinds in the menu strips: 20 unknown, 21 dial-up,
// 22 adapter, 23 demand-dial.
constexpr int kFirstKindImage = 20;
constexpr int kKindCount = 4;
constexpr int kSize = 16;

void AddStrip(HIMAGELIST list, UINT id)
{
    // A picture that fails to load adds nothing, and the count of images then stays short.
    UniqueGdiObject bitmap(LoadPicture(id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return;
    // Only the connection kinds are kept: the strip is cut to them.
    const HDC screen = GetDC(nullptr);
    const HDC from = CreateCompatibleDC(screen);
    const HDC to = CreateCompatibleDC(screen);
    UniqueGdiObject part(CreateCompatibleBitmap(screen, kSize * kKindCount, kSize));
    const HGDIOBJ oldFrom = SelectObject(from, bitmap.get());
    const HGDIOBJ oldTo = SelectObject(to, part.get());
    // The kinds sit at image 20 of the strip, so the copy starts at x = 16 * 20 = 320 and takes 4
    // * 16 = 64 pixels.
    BitBlt(to, 0, 0, kSize * kKindCount, kSize, from, kSize * kFirstKindImage, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    // Magenta pixels become the transparent part of each image.
    ImageList_AddMasked(list, static_cast<HBITMAP>(part.get()), RGB(255, 0, 255));
}

}  // namespace

CConnectionImages::CConnectionImages()
    : m_images(ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 2 * kKindCount, 0))
{
    if (!m_images)
        return;
    AddStrip(m_images.get(), IDB_MENU_SMALL);
    AddStrip(m_images.get(), IDB_MENU_SMALL_GRAYED);
    // The images actually added are counted, so IndexOf never returns a row that is not there.
    m_count = ImageList_GetImageCount(m_images.get());
}

int CConnectionImages::IndexOf(int kindImage, bool present) const
{
    // A kind out of 0..3 is shown as kind 0.
    const int kind = kindImage >= 0 && kindImage < kKindCount ? kindImage : 0;
    const int index = present ? kind : kKindCount + kind;
    // Example: kind 2 not present asks for 4 + 2 = 6; with only the first strip loaded (4 images)
    // it falls back to 2, and with no images it gives -1.
    return index < m_count ? index : (kind < m_count ? kind : -1);
}
