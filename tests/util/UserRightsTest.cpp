#include "util/UserRights.h"

#include <shlobj.h>

#include <gtest/gtest.h>

TEST(UserRights, AgreesWithTheShell)
{
    // The shell asks the same question its own way.
    EXPECT_EQ(IsUserAdmin(), ::IsUserAnAdmin() != FALSE);
}
