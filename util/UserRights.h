#pragma once
// The rights of the user the program runs as.

#include <windows.h>

// True when the calling thread's token is a member of the local
// Administrators group (built-in domain, alias 544).
bool IsUserAdmin();
