/*
 * Registers the program's sound events under the user's AppEvents key so the system sound settings
 * can list them. There is an application key titled with the program's name and, for each event, a
 * label under EventLabels and a key under the application's scheme. Every write goes through
 * SetDefaultValue, which creates the key when needed and sets its unnamed value.
 */
#include "app/SoundEvents.h"

#include <string>

#include "core/resource.h"
#include "util/Resources.h"
#include "util/UniqueHandle.h"

namespace {

constexpr wchar_t kAppKey[] = L"AppEvents\\Schemes\\Apps\\Quorvex";
constexpr wchar_t kLabelsKey[] = L"AppEvents\\EventLabels";

bool SetDefaultValue(HKEY root, const std::wstring& subKey, const std::wstring& text)
{
    UniqueRegKey key;
    // Opens the key, or creates it, with write access only; a failure here skips the value.
    if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    // The size counts the terminating null: a 7-character text takes (7 + 1) * 2 = 16 bytes.
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes) ==
           ERROR_SUCCESS;
}

}  // namespace

bool CSoundEvents::Register(HKEY root)
{
    struct Event {
        const wchar_t* name;
        UINT labelId;
    };
    static constexpr Event kEvents[] = {
        {kUpdateComplete, IDS_SOUND_UPDATE_OK},
        {kUpdateFailed, IDS_SOUND_UPDATE_FAILED},
        {kConnection, IDS_SOUND_CONNECTION},
        {kDisconnection, IDS_SOUND_DISCONNECTION},
    };

    bool registered = SetDefaultValue(root, kAppKey, LoadResourceString(IDS_APP_TITLE));
    for (const Event& event : kEvents) {
        const std::wstring label = LoadResourceString(event.labelId);
        // Each write is attempted before it is combined with the result, so one failing event does
        // not stop the others.
        registered = SetDefaultValue(root, std::wstring(kLabelsKey) + L"\\" + event.name, label) && registered;
        registered = SetDefaultValue(root, std::wstring(kAppKey) + L"\\" + event.name, label) && registered;
    }
    return registered;
}
