/*
 * Makes the assistants' page and button decisions from plain values, with no window involved. The
 * wizard's return code is mapped to an outcome, the completion and requirement pages get their
 * buttons, and the Getting Started page list and the configuration step are chosen.
 */
#include "ui/AssistantRules.h"

namespace {

// The result of a finished assistant (ID_WIZFINISH) and of a cancelled one.
constexpr int kFinished = 12325;
constexpr int kCancelled = 2;

}  // namespace

ListAssistantOutcome ClassifyListAssistantResult(int result)
{
    if (result == kCancelled)
        return ListAssistantOutcome::EndCancelled;
    if (result == kFinished)
        return ListAssistantOutcome::Completed;
    // Every other result, such as going back, keeps the server-type page.
    return ListAssistantOutcome::Stay;
}

unsigned DonePageButtons(bool anotherAccount)
{
    return kWizardBack | (anotherAccount ? kWizardNext : kWizardFinish);
}

std::vector<GetStartedPage> GetStartedPages(std::wstring_view customizationId)
{
    // With an empty id the list has six pages. With any other id it has five, without GetDynDns.
    std::vector<GetStartedPage> pages{GetStartedPage::Welcome, GetStartedPage::WhatConfig};
    if (customizationId.empty())
        pages.push_back(GetStartedPage::GetDynDns);
    pages.insert(pages.end(), {GetStartedPage::SetupConnection, GetStartedPage::SetupAccount, GetStartedPage::Ready});
    return pages;
}

RequirementPageState GetRequirementPageState(std::size_t configuredCount)
{
    // With nothing configured, only Back is offered and the action button is the default.
    // Otherwise Back and Next are offered.
    if (configuredCount == 0)
        return {kWizardBack, true};
    return {kWizardBack | kWizardNext, false};
}

WhatConfigStep DecideWhatConfig(ConfigChoice choice, bool administrator, bool fileExists)
{
    // Fresh, or a user who is not an administrator, continues whether or not the file exists.
    if (choice != ConfigChoice::Import || !administrator)
        return WhatConfigStep::Continue;
    return fileExists ? WhatConfigStep::Import : WhatConfigStep::RefuseFile;
}
