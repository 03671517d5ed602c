/*
 * Makes a new GUID with the RPC runtime and writes its fields as upper-case hexadecimal digits in
 * the 8-4-4-4-12 grouping.
 */
#include "util/GuidText.h"

#include <rpc.h>

#include <cwchar>

DWORD NewGuidText(std::wstring& text)
{
    UUID uuid{};
    const RPC_STATUS status = UuidCreate(&uuid);
    // RPC_S_UUID_LOCAL_ONLY still yields a usable GUID, so only other statuses fail.
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY)
        return static_cast<DWORD>(status);
    wchar_t buffer[40] = {};
    // The text is 32 digits and 4 dashes, 36 characters, within the 40-character buffer.
    const int length = std::swprintf(buffer, std::size(buffer), L"%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                                     static_cast<unsigned long>(uuid.Data1), uuid.Data2, uuid.Data3, uuid.Data4[0],
                                     uuid.Data4[1], uuid.Data4[2], uuid.Data4[3], uuid.Data4[4], uuid.Data4[5],
                                     uuid.Data4[6], uuid.Data4[7]);
    if (length <= 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    text.assign(buffer, static_cast<size_t>(length));
    return 0;
}
