#pragma once
// The connection sheet: the Connections page alone.

#include <memory>

#include "ui/QxPropertySheet.h"

class CQuorvex;
class CSetupConnectionPage;

class CConnectionSheet : public CQxPropertySheet {
public:
    explicit CConnectionSheet(CQuorvex& engine);
    ~CConnectionSheet() override;

    // IDCANCEL without showing anything when the program watches no
    // connections at all (no connection list).
    INT_PTR DoModal(HWND owner) override;

private:
    std::unique_ptr<CSetupConnectionPage> m_page;
};
