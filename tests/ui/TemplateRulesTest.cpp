// The template files dialog's rules: the same-file box, when OK is
// possible, which missing file is refused and what is stored.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/TemplateRules.h"
#include "ui/rc/LdapFtpUiIds.h"

using template_rules::Field;
using template_rules::Input;
using template_rules::Refusal;

// An empty offline path means one template serves both modes, so the same-file box opens checked;
// any non-empty offline path opens it unchecked.
TEST(TemplateRulesTest, SameFileBoxStartsCheckedOnlyWithoutAnOfflineTemplate)
{
    EXPECT_TRUE(template_rules::SameFileOnOpening(L""));
    EXPECT_FALSE(template_rules::SameFileOnOpening(L"C:\\t\\off.txt"));
}

TEST(TemplateRulesTest, OkNeedsAnOnlineTemplate)
{
    // Input is built as {online, offline, sameFile}. An empty online path blocks OK whatever the
    // offline path or the box says. A filled one allows OK even with no offline path.
    EXPECT_FALSE(template_rules::CanConfirm({L"", L"C:\\t\\off.txt", false}));
    EXPECT_FALSE(template_rules::CanConfirm({L"", L"", true}));
    EXPECT_TRUE(template_rules::CanConfirm({L"C:\\t\\on.htm", L"", true}));
}

TEST(TemplateRulesTest, MissingFilesAreRefusedOnTheirOwnBox)
{
    // The existence check is injected, so only these two paths count as files; the "gone" paths
    // and empty paths count as missing.
    const std::set<std::wstring> existing = {L"C:\\t\\on.htm", L"C:\\t\\off.txt"};
    const auto exists = [&](const std::wstring& path) { return existing.count(path) > 0; };
    // Both refusals carry the same string id and differ only in the field they point the user to.
    const std::optional<Refusal> online = Refusal{IDS_TEMPLATE_MISSING, Field::Online};
    const std::optional<Refusal> offline = Refusal{IDS_TEMPLATE_MISSING, Field::Offline};
    const struct {
        Input input;
        std::optional<Refusal> expected;
    } cases[] = {
        {{L"C:\\t\\on.htm", L"", true}, std::nullopt},
        {{L"C:\\t\\on.htm", L"C:\\t\\off.txt", false}, std::nullopt},
        // A missing offline file does not matter while one file serves both.
        {{L"C:\\t\\on.htm", L"C:\\t\\gone.txt", true}, std::nullopt},
        {{L"C:\\t\\gone.htm", L"C:\\t\\off.txt", false}, online},
        {{L"", L"C:\\t\\off.txt", false}, online},
        {{L"C:\\t\\on.htm", L"C:\\t\\gone.txt", false}, offline},
        {{L"C:\\t\\on.htm", L"", false}, offline},
        // Both missing: the online box is named first.
        {{L"C:\\t\\gone.htm", L"C:\\t\\gone.txt", false}, online},
    };
    // The failure message narrows each wide path to char one unit at a time, which is enough for
    // these ASCII paths.
    for (const auto& c : cases)
        EXPECT_EQ(template_rules::Check(c.input, exists), c.expected)
            << std::string(c.input.online.begin(), c.input.online.end()) << " | "
            << std::string(c.input.offline.begin(), c.input.offline.end()) << " same=" << c.input.sameFile;
}

TEST(TemplateRulesTest, OneFileForBothModesStoresNoOfflineTemplate)
{
    // With the same-file box checked, the typed offline path is dropped and an empty string is
    // stored; unchecked, it is stored as given.
    EXPECT_EQ(template_rules::StoredOffline({L"a.htm", L"b.htm", true}), L"");
    EXPECT_EQ(template_rules::StoredOffline({L"a.htm", L"b.htm", false}), L"b.htm");
}
