#include "ui/Pictures.h"

#include <commctrl.h>

#include "util/Resources.h"

HANDLE LoadPicture(UINT id, UINT type, int width, int height, UINT flags)
{
    for (HMODULE module : {GetResourceModule(), GetModuleHandleW(nullptr)}) {
        if (HANDLE picture = LoadImageW(module, MAKEINTRESOURCEW(id), type, width, height, flags))
            return picture;
    }
    return nullptr;
}

bool OpenAnimation(HWND control, UINT id)
{
    // Animations are the same in every language, and an animation control
    // plays from the program's own image only: a language library is
    // mapped as data.
    return Animate_OpenEx(control, GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)) != FALSE;
}
