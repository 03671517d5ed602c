#pragma once
// The one page of a DNS account's property sheet ("DNS Account
// Properties"). Edit runs the whole sheet.

#include "ui/DnsAccountFields.h"
#include "ui/QxPropertyPage.h"

class CDnsAccount;

class CDnsAccountPage : public CQxPropertyPage {
public:
    explicit CDnsAccountPage(CDnsAccount& account);

    // The account's sheet; true when the user confirmed it.
    static bool Edit(CDnsAccount& account, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CDnsAccount& m_account;
    CDnsAccountFields m_fields{*this};
};
