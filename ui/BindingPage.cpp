#include "ui/BindingPage.h"

#include "ui/UiResources.h"

CBindingPage::CBindingPage(CData& item) : CQxPropertyPage(IDD_BINDING_PAGE), m_item(item)
{
}
