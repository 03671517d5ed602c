#pragma once
// The connection sheet: the Connections page alone.

#include "ui/QxPropertySheet.h"

class CQuorvex;

class CConnectionSheet : public CQxPropertySheet {
public:
    explicit CConnectionSheet(CQuorvex& engine);

private:
    CQuorvex& m_engine;
};
