#pragma once
// The device interface classes whose arrival and removal the connections
// follow.

#include <windows.h>

// Modems: {2C7089AA-2E0E-11D1-B114-00C04FC2AAE4}
inline constexpr GUID kModemClass = {0x2C7089AA, 0x2E0E, 0x11D1, {0xB1, 0x14, 0x00, 0xC0, 0x4F, 0xC2, 0xAA, 0xE4}};
// Network adapters: {AD498944-762F-11D0-8DCB-00C04FC3358C}
inline constexpr GUID kNetworkAdapterClass = {
    0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}};
