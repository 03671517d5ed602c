/*
 * Builds the getting-started assistant from a Setting that holds whether the user is an
 * administrator and a customization id. GetStartedPages turns the id into the ordered list of
 * pages to add, and PageFor maps each entry to a member page.
 */
#include "ui/GetStartedWizardSheet.h"

#include "config/Registry.h"
#include "ui/UiResources.h"
#include "util/UserRights.h"

CGetStartedWizardSheet::Setting CGetStartedWizardSheet::Setting::FromSystem()
{
    // Both values are read from the running system.
    return {IsUserAdmin(), CRegistry::ReadMachineString(L"", L"ID")};
}

CGetStartedWizardSheet::CGetStartedWizardSheet(CQuorvex& engine, const Setting& setting)
    : CWizardSheet(IDS_GETTING_STARTED),
      m_whatConfig(engine, setting.administrator),
      m_setupConnection(engine),
      m_setupAccount(engine)
{
    // Pages are added in the order GetStartedPages returns them.
    for (GetStartedPage page : GetStartedPages(setting.customizationId))
        AddPage(PageFor(page));
}

CWizardPage& CGetStartedWizardSheet::PageFor(GetStartedPage page)
{
    switch (page) {
    case GetStartedPage::Welcome:
        return m_welcome;
    case GetStartedPage::WhatConfig:
        return m_whatConfig;
    case GetStartedPage::GetDynDns:
        return m_getDynDns;
    case GetStartedPage::SetupConnection:
        return m_setupConnection;
    case GetStartedPage::SetupAccount:
        return m_setupAccount;
    case GetStartedPage::Ready:
        break;
    }
    // Ready, and any value the switch does not list, map to the ready page.
    return m_ready;
}
