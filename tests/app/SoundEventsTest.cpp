/*
 * Creates a per-process key under HKEY_CURRENT_USER, hands it to CSoundEvents::Register as the
 * root, then reads back default values. It checks the application entry, and each of the four
 * events both under EventLabels and under the application's scheme. At the end it deletes the
 * whole key tree.
 */
#include "app/SoundEvents.h"

#include <gtest/gtest.h>

#include <string>

#include "util/UniqueHandle.h"

namespace {

std::wstring DefaultValue(HKEY root, const std::wstring& subKey)
{
    wchar_t value[256] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(root, subKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"<none>";
    return value;
}

TEST(SoundEvents, RegistersTheApplicationAndItsFourLabelledEvents)
{
    const std::wstring base = L"Software\\QuorvexSoundTest" + std::to_wstring(GetCurrentProcessId());
    UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                              nullptr),
              ERROR_SUCCESS);
    const HKEY root = key.get();

    EXPECT_TRUE(CSoundEvents::Register(root));

    EXPECT_EQ(DefaultValue(root, L"AppEvents\\Schemes\\Apps\\Quorvex"), L"Quorvex");
    const struct {
        const wchar_t* event;
        const wchar_t* label;
    } expected[] = {
        {L"QuorvexUpdateComplete", L"Update Succeeded"},
        {L"QuorvexUpdateFailed", L"Update Failed"},
        {L"QuorvexConnection", L"Connection Detected"},
        {L"QuorvexDisconnection", L"Disconnection Detected"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(DefaultValue(root, std::wstring(L"AppEvents\\EventLabels\\") + e.event), e.label);
        EXPECT_EQ(DefaultValue(root, std::wstring(L"AppEvents\\Schemes\\Apps\\Quorvex\\") + e.event), e.label);
    }

    // The handle is closed before the tree it points into is deleted.
    key.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
}

}  // namespace
