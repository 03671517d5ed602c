/*
 * Tests the scoped path objects: constructing a CRegSection or CFileSection changes a shared
 * current path and destroying it restores the earlier one, so nested scopes build a
 * backslash-joined path and unwind it in reverse. A true second argument replaces the path instead
 * of appending. Registry and file paths are kept apart, and CSection does the same work on any
 * string variable the caller passes.
 */
#include "config/Section.h"

#include <gtest/gtest.h>

namespace {

TEST(Section, AbsoluteIdentityScopeThenRelativeListScope)
{
    // The path is saved rather than assumed empty, and must be exactly restored when the outer
    // scope ends.
    const std::wstring before = CRegSection::GetCurrentPath();
    {
        CRegSection identity(L"Identities\\Home", true);
        EXPECT_EQ(CRegSection::GetCurrentPath(), L"Identities\\Home");
        {
            CRegSection servers(L"DNS Servers");
            EXPECT_EQ(CRegSection::GetCurrentPath(), L"Identities\\Home\\DNS Servers");
            EXPECT_EQ(servers.GetPath(), CRegSection::GetCurrentPath());
            {
                CRegSection account(L"ns1.example.net");
                EXPECT_EQ(CRegSection::GetCurrentPath(), L"Identities\\Home\\DNS Servers\\ns1.example.net");
            }
            EXPECT_EQ(CRegSection::GetCurrentPath(), L"Identities\\Home\\DNS Servers");
        }
        EXPECT_EQ(CRegSection::GetCurrentPath(), L"Identities\\Home");
    }
    EXPECT_EQ(CRegSection::GetCurrentPath(), before);
}

TEST(Section, RelativeScopeOnEmptyPathHasNoLeadingBackslash)
{
    // ASSERT stops here if a file scope is still open, since the expectations below assume an
    // empty start.
    ASSERT_EQ(CFileSection::GetCurrentPath(), L"");
    {
        CFileSection options(L"Options");
        EXPECT_EQ(CFileSection::GetCurrentPath(), L"Options");
        // log shares the block with options and is destroyed first, so the path unwinds one scope
        // at a time back to empty.
        CFileSection log(L"Log");
        EXPECT_EQ(CFileSection::GetCurrentPath(), L"Options\\Log");
    }
    EXPECT_EQ(CFileSection::GetCurrentPath(), L"");
}

TEST(Section, AbsoluteScopeInsideRelativeOneReplacesThenRestores)
{
    CRegSection outer(L"Identities");
    {
        CRegSection absolute(L"Status\\Statistics", true);
        EXPECT_EQ(CRegSection::GetCurrentPath(), L"Status\\Statistics");
    }
    EXPECT_EQ(CRegSection::GetCurrentPath(), L"Identities");
}

TEST(Section, RegistryPathAndFileSectionAreSeparate)
{
    CRegSection registry(L"Identities\\Home", true);
    CFileSection file(L"Home\\DNS", true);
    EXPECT_EQ(CRegSection::GetCurrentPath(), L"Identities\\Home");
    EXPECT_EQ(CFileSection::GetCurrentPath(), L"Home\\DNS");
}

TEST(Section, GovernsAnyTargetVariable)
{
    std::wstring path = L"A";
    {
        // With a false flag each scope appends to whatever the variable already holds.
        CSection b(path, L"B", false);
        CSection c(path, L"C", false);
        EXPECT_EQ(path, L"A\\B\\C");
    }
    EXPECT_EQ(path, L"A");
}

}  // namespace
