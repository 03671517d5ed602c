#pragma once
// The decisions of the Account Assistant and of the Getting Started
// assistant, apart from their windows: where a page goes, which buttons it
// offers, which pages the Getting Started assistant holds.

#include <cstddef>
#include <string_view>
#include <vector>

// The wizard buttons a page enables (the values of PSWIZB_BACK,
// PSWIZB_NEXT and PSWIZB_FINISH).
enum WizardButton : unsigned {
    kWizardBack = 1,
    kWizardNext = 2,
    kWizardFinish = 4,
};

// ---- Account Assistant ----

// What the server-type page does once the chosen list's own assistant has
// returned (or could not run).
enum class ListAssistantOutcome {
    Stay,           // on the server-type page: not run, gone back, or failed
    EndCancelled,   // the user cancelled: the Account Assistant ends as cancelled
    Completed,      // items were created: on to the completion page
};
ListAssistantOutcome ClassifyListAssistantResult(int result);

// The completion page: Next (back to the server type) while another
// account is wanted, Finish otherwise.
unsigned DonePageButtons(bool anotherAccount);

// ---- Getting Started assistant ----

enum class GetStartedPage {
    Welcome,
    WhatConfig,
    GetDynDns,
    SetupConnection,
    SetupAccount,
    Ready,
};
// The pages in order. A customised installation (its "ID" is not empty)
// comes with its own account and leaves out the page about getting one.
std::vector<GetStartedPage> GetStartedPages(std::wstring_view customizationId);

// The connection and account pages each need something configured before
// the user may go on: at least one connection, at least one status row.
struct RequirementPageState {
    unsigned buttons = kWizardBack;
    // Without it, the page's action button is the default and has the focus.
    bool actionIsDefault = true;
    bool operator==(const RequirementPageState&) const = default;
};
RequirementPageState GetRequirementPageState(std::size_t configuredCount);

// Next on the configuration choice.
enum class ConfigChoice { Fresh, Import };
enum class WhatConfigStep {
    Continue,       // a fresh installation: the next page
    RefuseFile,     // the setting file is missing: empty the field, say so
    Import,         // import the file, then the next page when it worked
};
// Only administrators may import; for anyone else the choice counts as a
// fresh installation whatever the window shows.
WhatConfigStep DecideWhatConfig(ConfigChoice choice, bool administrator, bool fileExists);
