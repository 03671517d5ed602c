#include "ui/FancyMenu.h"

#include "util/Resources.h"

CFancyMenu::CFancyMenu(UINT menuId) : m_menu(LoadMenuW(GetResourceModule(), MAKEINTRESOURCEW(menuId)))
{
}

CFancyMenu::~CFancyMenu() = default;

HMENU CFancyMenu::GetPopup() const
{
    return m_menu ? GetSubMenu(m_menu.get(), 0) : nullptr;
}

UINT CFancyMenu::Track(HWND owner, POINT at, UINT defaultCommand)
{
    const HMENU popup = GetPopup();
    if (!popup)
        return 0;
    if (defaultCommand)
        SetMenuDefaultItem(popup, defaultCommand, FALSE);
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
    if (m_rightToLeft)
        flags |= TPM_LAYOUTRTL;
    return static_cast<UINT>(TrackPopupMenu(popup, flags, at.x, at.y, 0, owner, nullptr));
}
