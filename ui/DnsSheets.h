#pragma once
// The sheets of the DNS servers and zones (account and zone sheets, zone status, DNS assistant), the identity's properties and the information sheets of the tree's root and lists.

#include "ui/SheetProvider.h"

class CQuorvex;

class CDnsSheets : public CSheetProvider {
public:
    explicit CDnsSheets(CQuorvex& engine) : m_engine(engine) {}

private:
    CQuorvex& m_engine;
};
