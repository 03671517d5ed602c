/*
 * Filters the characters typed into an edit box to those that ddns_rules accepts for a name, and
 * can hand the down-arrow key to a callback, by subclassing the window. Attach installs the
 * subclass; Detach or the window's destruction removes it.
 */
#include "ui/DomainEdit.h"

#include <commctrl.h>

#include "ui/DdnsRules.h"

CDomainEdit::~CDomainEdit()
{
    Detach();
}

bool CDomainEdit::Attach(HWND edit)
{
    // Drops any earlier window first, so one object subclasses at most one edit box.
    Detach();
    if (!edit || !SetWindowSubclass(edit, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_window = edit;
    return true;
}

void CDomainEdit::Detach()
{
    if (m_window && IsWindow(m_window))
        RemoveWindowSubclass(m_window, SubclassProc, 1);
    m_window = nullptr;
}

LRESULT CALLBACK CDomainEdit::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR self)
{
    auto* edit = reinterpret_cast<CDomainEdit*>(self);
    switch (message) {
    case WM_CHAR:
        if (!ddns_rules::IsDomainCharacter(static_cast<wchar_t>(wParam)))
            return 0;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_DOWN && edit->m_onDown) {
            edit->m_onDown();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // Clears m_window so that a later Detach does not touch the destroyed window.
        RemoveWindowSubclass(window, SubclassProc, id);
        edit->m_window = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
