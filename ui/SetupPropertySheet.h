#pragma once
// The setup property sheet: the services, connections and options of the
// current identity, edited on copies.

#include "ui/QxPropertySheet.h"

class CQuorvex;
struct SetupSettings;

class CSetupPropertySheet : public CQxPropertySheet {
public:
    CSetupPropertySheet(CQuorvex& engine, SetupSettings& settings);

private:
    CQuorvex& m_engine;
    SetupSettings& m_settings;
};
