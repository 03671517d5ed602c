#pragma once
// The rights of the user the program runs as.

#include <windows.h>

// True when the calling thread's token is a member of the local
// Administrators group (built-in domain, alias 544).
//
// Setting the environment variable QX_TEST_NOT_ADMIN to "1" makes it answer
// false, so that tests of the whole program can take the non-administrator
// path on systems (such as Wine) where every user is an administrator. The
// variable only ever removes the right; it never grants it.
bool IsUserAdmin();

// For unit tests: while set, IsUserAdmin answers false whatever the token
// says. Like the environment variable, it can only remove the right.
void SetNotAdminOverride(bool notAdmin);
