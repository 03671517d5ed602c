#pragma once
// A file on an FTP server that follows the computer's address: each update
// writes a local copy of the item's template with its tags expanded (or,
// without a template, just the address) and uploads it to the remote file
// name of the item's account (CFtpAccount, its parent).
//
// Registry and file values, besides those of every template item:
// "FileName" (the remote name, relative to the login folder).
//
// The last error is the Internet library's (12003 when the server refused,
// and then GetErrorText is the server's answer), 1223 when cancelled,
// 12002 on time-out, or target_rules::kErrorNoTls when the account has a
// password but does not allow clear-text logins.

#include <memory>
#include <string>

#include "targets/FtpRequest.h"
#include "targets/TemplateData.h"

class CFtpAccount;
class IDdnsEnvironment;

class CFtpFile : public CTemplateData {
public:
    static constexpr int kImage = 7;

    CFtpFile(CItem* parent, std::wstring name);
    ~CFtpFile() override;

    std::wstring GetErrorText() const override;
    std::wstring GetTypeName() const override { return L"FTP"; }
    std::wstring GetDisplayName() const override { return GetLiteralName(); }
    void Cancel() override;
    bool StartUpdate() override;
    int DoUpdate() override;

    const std::wstring& GetFileName() const { return m_fileName; }
    void SetFileName(std::wstring name) { m_fileName = std::move(name); }
    const std::wstring& GetServerMessage() const { return m_serverMessage; }

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    const CFtpAccount* GetFtpAccount() const;
    IDdnsEnvironment* GetEnvironment() const;
    // Writes the file to upload; false with the system's error when it
    // could not be made.
    bool PrepareLocalFile(DWORD& error);

    std::wstring m_fileName;
    std::wstring m_serverMessage;
    // The file to upload: deleted when the last of the item and a transfer
    // given up lets it go.
    std::shared_ptr<const std::wstring> m_localFile;
    CFtpRequest m_request;
};
