#pragma once
// The program's pictures (icons, bitmaps, animations) from the resource
// module in use, else from the program itself: a language library may
// carry no pictures, or ones a control cannot read from it.

#include <windows.h>

// LoadImageW of the picture; null when neither module has it.
HANDLE LoadPicture(UINT id, UINT type, int width, int height, UINT flags);
// Opens the program's AVI resource in the animation control; false when it
// cannot.
bool OpenAnimation(HWND control, UINT id);
