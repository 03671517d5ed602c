#include "util/GuidText.h"

#include <objbase.h>
#include <rpc.h>

DWORD NewGuidText(std::wstring& text)
{
    UUID uuid{};
    const RPC_STATUS status = UuidCreate(&uuid);
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY)
        return static_cast<DWORD>(status);
    wchar_t buffer[40] = {};
    const int length = StringFromGUID2(uuid, buffer, static_cast<int>(std::size(buffer)));
    if (length < 3)
        return ERROR_NOT_ENOUGH_MEMORY;
    text.assign(buffer + 1, static_cast<size_t>(length) - 3);  // the count includes the final zero
    return 0;
}
