#include "detection/AddressListNotifier.h"

#include <gtest/gtest.h>

namespace {

// A change of the computer's addresses is seen by the end-to-end tests,
// which change them inside a network namespace of their own.
TEST(AddressListNotifier, WaitsQuietlyUntilAChangeAndMayBeAskedAgain)
{
    EXPECT_TRUE(CAddressListNotifier::IsNotificationBroken());  // these tests run under Wine

    UniqueKernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_TRUE(event);
    {
        CAddressListNotifier notifier;
        ASSERT_EQ(notifier.Ask(event.get()), static_cast<DWORD>(NO_ERROR));
        EXPECT_EQ(WaitForSingleObject(event.get(), 300), static_cast<DWORD>(WAIT_TIMEOUT));
        // Asking while a request waits keeps that request.
        EXPECT_EQ(notifier.Ask(event.get()), static_cast<DWORD>(NO_ERROR));
        EXPECT_EQ(WaitForSingleObject(event.get(), 100), static_cast<DWORD>(WAIT_TIMEOUT));
    }  // the waiting request ends with the notifier
}

}  // namespace
