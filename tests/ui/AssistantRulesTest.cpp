// The decisions of the Account Assistant and of the Getting Started
// assistant: what a list assistant's result leads to, the buttons of the
// completion and requirement pages, the pages of a customised installation,
// and when the configuration choice imports.

#include "ui/AssistantRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AccountAssistantRules, AListAssistantsResultDecidesWhereTheServerTypePageGoes)
{
    struct Case {
        int result;
        ListAssistantOutcome outcome;
    } const cases[] = {
        {-1, ListAssistantOutcome::Stay},          // the list has no assistant
        {0, ListAssistantOutcome::Stay},           // Back on its first page
        {1, ListAssistantOutcome::Stay},           // anything else: stays
        {2, ListAssistantOutcome::EndCancelled},   // cancelled
        {12325, ListAssistantOutcome::Completed},  // items created
        {12324, ListAssistantOutcome::Stay},       // the Next button's id is no result
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyListAssistantResult(c.result), c.outcome) << c.result;
}

TEST(AccountAssistantRules, TheCompletionPageOffersNextOnlyWhileAnotherAccountIsWanted)
{
    EXPECT_EQ(DonePageButtons(true), kWizardBack | kWizardNext);
    EXPECT_EQ(DonePageButtons(false), kWizardBack | kWizardFinish);
}

TEST(GetStartedRules, ACustomisedInstallationLeavesOutThePageAboutGettingAnAccount)
{
    using P = GetStartedPage;
    EXPECT_EQ(GetStartedPages(L""), (std::vector<P>{P::Welcome, P::WhatConfig, P::GetDynDns, P::SetupConnection,
                                                    P::SetupAccount, P::Ready}));
    EXPECT_EQ(GetStartedPages(L"ACME-7"),
              (std::vector<P>{P::Welcome, P::WhatConfig, P::SetupConnection, P::SetupAccount, P::Ready}));
}

TEST(GetStartedRules, NextNeedsSomethingConfiguredAndOtherwiseTheActionIsTheDefault)
{
    EXPECT_EQ(GetRequirementPageState(0), (RequirementPageState{kWizardBack, true}));
    EXPECT_EQ(GetRequirementPageState(1), (RequirementPageState{kWizardBack | kWizardNext, false}));
    EXPECT_EQ(GetRequirementPageState(5), (RequirementPageState{kWizardBack | kWizardNext, false}));
}

TEST(GetStartedRules, OnlyAnAdministratorsChoiceOfAnExistingFileImports)
{
    struct Case {
        ConfigChoice choice;
        bool administrator;
        bool fileExists;
        WhatConfigStep step;
    } const cases[] = {
        {ConfigChoice::Fresh, true, false, WhatConfigStep::Continue},
        {ConfigChoice::Fresh, true, true, WhatConfigStep::Continue},
        {ConfigChoice::Import, true, true, WhatConfigStep::Import},
        {ConfigChoice::Import, true, false, WhatConfigStep::RefuseFile},
        // The import choice is disabled for other users; if it is checked
        // anyway, nothing is imported.
        {ConfigChoice::Import, false, true, WhatConfigStep::Continue},
        {ConfigChoice::Import, false, false, WhatConfigStep::Continue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideWhatConfig(c.choice, c.administrator, c.fileExists), c.step)
            << static_cast<int>(c.choice) << c.administrator << c.fileExists;
}

}  // namespace
