#pragma once
// The program's sound events, registered under "AppEvents" so that the user
// can give them sounds in the system's sound settings.

#include <windows.h>

class CSoundEvents {
public:
    // Event names, for PlaySound with SND_APPLICATION | SND_ALIAS.
    static constexpr wchar_t kUpdateComplete[] = L"QuorvexUpdateComplete";
    static constexpr wchar_t kUpdateFailed[] = L"QuorvexUpdateFailed";
    static constexpr wchar_t kConnection[] = L"QuorvexConnection";
    static constexpr wchar_t kDisconnection[] = L"QuorvexDisconnection";

    // Writes "AppEvents\Schemes\Apps\Quorvex" (default value: the
    // application title) and, for each event, the default value of its key
    // under "AppEvents\EventLabels" and under the application's key: its
    // label. root is the key that holds "AppEvents" (the user's hive).
    // False when a key or value could not be written.
    static bool Register(HKEY root = HKEY_CURRENT_USER);
};
