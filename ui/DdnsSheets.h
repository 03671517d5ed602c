#pragma once
// The sheets of the dynamic DNS services, their accounts and hosts: account and host sheets, host status, service information sheets and the dynamic DNS assistant.

#include "ui/SheetProvider.h"

class CQuorvex;

class CDdnsSheets : public CSheetProvider {
public:
    explicit CDdnsSheets(CQuorvex& engine) : m_engine(engine) {}

private:
    CQuorvex& m_engine;
};
