/*
 * Builds the assistant's sheet. The pages are members constructed with the sheet itself and are
 * added in the order the user walks them.
 */
#include "ui/DdnsWizardSheet.h"

#include "ui/UiResources.h"

CDdnsWizardSheet::CDdnsWizardSheet(CDdnsServices& services, CWaitRunner* waitRunner)
    : CWizardSheet(IDS_ACCOUNT_ASSISTANT),
      m_services(services),
      m_waitRunner(waitRunner),
      m_servicePage(*this),
      m_whatPage(*this),
      m_accountPage(*this),
      m_hostPage(*this),
      m_createPage(*this)
{
    AddPage(m_servicePage);
    AddPage(m_whatPage);
    AddPage(m_accountPage);
    AddPage(m_hostPage);
    AddPage(m_createPage);
}

std::wstring& CDdnsWizardSheet::RememberedService()
{
    // The function-local static outlives every sheet, so the remembered name carries over between
    // runs in the same process.
    static std::wstring name;
    return name;
}
