#pragma once
// The "Connections" page of every data item: the primary and secondary
// connection the item is updated through, and when to switch.

#include "ui/QxPropertyPage.h"

class CData;

class CBindingPage : public CQxPropertyPage {
public:
    explicit CBindingPage(CData& item);

private:
    CData& m_item;
};
