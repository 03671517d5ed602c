// The registrations behind the main window's device and logon events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detection/DeviceNotification.h"
#include "detection/RegisterSensEvents.h"
#include "tests/support/MessageWindow.h"

namespace {

constexpr GUID kAdapterClass = {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}};

}  // namespace

TEST(DeviceNotificationTest, RegistersOnceForAWindowAndUnregisters)
{
    CMessageWindow window(WM_APP, [](WPARAM, LPARAM) {});
    CDeviceNotification notification;
    EXPECT_EQ(notification.Register(nullptr, &kAdapterClass), E_INVALIDARG);
    EXPECT_FALSE(notification.IsRegistered());
    ASSERT_EQ(notification.Register(window.Get(), &kAdapterClass), S_OK);
    EXPECT_EQ(notification.Register(window.Get(), nullptr), E_UNEXPECTED);
    EXPECT_TRUE(notification.IsRegistered());
    EXPECT_EQ(notification.Unregister(), S_OK);
    EXPECT_FALSE(notification.IsRegistered());
    EXPECT_EQ(notification.Unregister(), S_OK);
    // Every class at once.
    EXPECT_EQ(notification.Register(window.Get(), nullptr), S_OK);
}

// Logon events write their lines; a logon or a new shell shows the tray
// icon anew. Where the event system is missing (Wine) subscribing fails
// and unsubscribing has nothing to do.
TEST(LogonEventsTest, WritesItsLinesAndRenewsTheIconAndAFailedSubscriptionIsHarmless)
{
    std::vector<std::wstring> lines;
    int renewed = 0;
    CRegisterSensEvents sens([&](const std::wstring& line) { lines.push_back(line); }, [&] { ++renewed; });
    CLogonEvents& events = sens.GetLogonEvents();

    void* object = nullptr;
    ASSERT_EQ(events.QueryInterface(kIidSensLogon, &object), S_OK);
    EXPECT_EQ(object, static_cast<ISensLogon*>(&events));
    EXPECT_EQ(events.QueryInterface(IID_IDispatch, &object), S_OK);
    EXPECT_EQ(events.QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(events.QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    BSTR user = SysAllocString(L"anna");
    events.Logon(user);
    events.StartShell(user);
    events.DisplayLock(user);
    events.Logoff(user);
    SysFreeString(user);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"SENS: User 'anna' has logged on.", L"SENS: Shell is started.",
                                                L"SENS: User 'anna' has logged off."}));
    EXPECT_EQ(renewed, 2);

    // Without the event system nothing is subscribed, so nothing is left
    // to remove.
    if (FAILED(sens.Subscribe()))
        EXPECT_EQ(sens.Unsubscribe(), S_OK);
}
