#pragma once
// The fields of an FTP file on a page: screen name, remote file name and
// the custom templates, chosen in the template files dialog behind
// "Configure...". The file page and the assistant's file page both show
// them; the templates chosen wait here until Apply.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/LdapFtpRules.h"

class CFtpFile;
class CQxPropertyPage;

class CFtpFileFields {
public:
    explicit CFtpFileFields(CQxPropertyPage& page) : m_page(page) {}

    void Show(const CFtpFile& file);
    // A new file: no templates.
    void ShowDefaults();
    // The page's commands of these fields; true when handled.
    bool OnCommand(UINT id, UINT code);
    // others: the account's other files; false after showing the refusal.
    bool Validate(const std::vector<std::wstring>& others) const;
    // Stores the fields in the file (after Validate).
    void Apply(CFtpFile& file) const;

private:
    void EnableConfigure() const;
    void Configure();

    CQxPropertyPage& m_page;
    ldapftp_rules::Templates m_templates;
};
