// Quorvex.exe: a notification-area program with a hidden main window that
// keeps names on the Internet pointing at this computer.

#include <windows.h>

#include "app/Quorvex.h"
#include "app/QuorvexApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    CQuorvexApp app(instance, theQuorvex);
    return app.Run();
}
