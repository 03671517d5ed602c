#pragma once
// An e-mail item: on each update a message made from templates goes to one
// person through the item's SMTP account (its parent, CSmtpAccount).
//
// Registry and file values, besides those of every template item: "Email"
// (the recipient's address) and "SubjectTemplate" (the item's own subject,
// empty: the account's, else "<Quorvex:i /> (<Quorvex:u />)"). The item's
// name is the recipient's friendly name.
//
// The body is the item's template file for the mode, else the account's,
// else the built-in mail body of the mode. An HTML template file gives a
// message with the built-in text and the HTML as its alternative.

#include <string>

#include "targets/SMTP.h"
#include "targets/TemplateData.h"

class CSmtpAccount;

class CEmail : public CTemplateData {
public:
    static constexpr int kImage = 5;
    static constexpr wchar_t kDefaultSubject[] = L"<Quorvex:i /> (<Quorvex:u />)";

    CEmail(CItem* parent, std::wstring name);
    ~CEmail() override;

    std::wstring GetErrorText() const override;
    std::wstring GetTypeName() const override { return L"SMTP"; }
    std::wstring GetDisplayName() const override { return m_address; }
    void Cancel() override;
    bool StartUpdate() override;
    int DoUpdate() override;

    const std::wstring& GetAddress() const { return m_address; }
    void SetAddress(std::wstring address) { m_address = std::move(address); }
    const std::wstring& GetSubjectTemplate() const { return m_subjectTemplate; }
    void SetSubjectTemplate(std::wstring text) { m_subjectTemplate = std::move(text); }

    // The subject and body of the message being sent (from StartUpdate to
    // the end of the update).
    const std::wstring& GetSubject() const { return m_subject; }
    const std::wstring& GetBody() const { return m_body; }
    const CSMTP& GetClient() const { return m_client; }

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    const CSmtpAccount* GetSmtpAccount() const;
    // The built-in body of the mode, expanded; false when it is missing.
    bool BuiltInBody(std::wstring& body) const;
    void Finish(int result);

    std::wstring m_address;
    std::wstring m_subjectTemplate;
    std::wstring m_subject;
    std::wstring m_body;
    CSMTP m_client;
};
