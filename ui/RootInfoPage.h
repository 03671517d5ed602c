#pragma once
// The information sheet of the service tree's root ("Quorvex Services
// Properties"): the current identity and each of its server lists with
// the number of accounts it holds.

#include "ui/QxPropertyPage.h"

class CRoot;

class CRootInfoPage : public CQxPropertyPage {
public:
    explicit CRootInfoPage(const CRoot& root);

    static void Show(const CRoot& root, HWND owner);

protected:
    bool OnInitDialog() override;

private:
    const CRoot& m_root;
};
