#pragma once
// The property sheet of a dynamic DNS host: General, Parameters and the
// connections the host is updated through.

#include "ui/BindingPage.h"
#include "ui/HostGeneralPage.h"
#include "ui/HostParametersPage.h"
#include "ui/QxPropertySheet.h"

class CHost;

class CHostSheet : public CQxPropertySheet {
public:
    static constexpr int kGeneralPage = 0;
    static constexpr int kParametersPage = 1;

    // firstPage: the page shown first (General or Parameters).
    CHostSheet(CHost& host, int firstPage);

private:
    CHostGeneralPage m_general;
    CHostParametersPage m_parameters;
    CBindingPage m_binding;
};
