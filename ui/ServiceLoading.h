#pragma once
// Makes a service of every plug-in not loaded yet, for the windows that
// offer them all; the wait dialog shows meanwhile when there is one.

#include <windows.h>

class CDdnsServices;
class CWaitRunner;

void LoadEveryService(CDdnsServices& services, CWaitRunner* wait, HWND owner);
