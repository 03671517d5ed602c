#pragma once
// The general page of an FTP file's property sheet ("FTP File
// Properties"), whose last page is the file's connections. Edit runs the
// whole sheet.

#include "ui/FtpFileFields.h"
#include "ui/QxPropertyPage.h"

class CFtpFile;

class CFtpFilePage : public CQxPropertyPage {
public:
    explicit CFtpFilePage(CFtpFile& file);

    // The file's sheet opened at page firstPage; true when confirmed.
    static bool Edit(CFtpFile& file, int firstPage, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CFtpFile& m_file;
    CFtpFileFields m_fields{*this};
};
