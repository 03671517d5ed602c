/*
 * Maps each rule field to its dialog control and turns a rule check into a page's answer. The SMTP
 * pages then report every refusal through the page's Refuse, using the right control.
 */
#include "ui/SmtpPageTools.h"

#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"

namespace smtp_pages {

int ControlOf(smtp_rules::Field field)
{
    using smtp_rules::Field;
    switch (field) {
    case Field::Name: return IDC_SMTP_NAME;
    case Field::Server: return IDC_SMTP_SERVER;
    case Field::Port: return IDC_SMTP_PORT;
    case Field::Email: return IDC_SMTP_EMAIL;
    case Field::Timeout: return IDC_SMTP_TIMEOUT;
    case Field::Login: return IDC_SMTP_LOGIN;
    case Field::Password: return IDC_SMTP_PASSWORD;
    case Field::RecipientName: return IDC_EMAIL_NAME;
    case Field::RecipientAddress: return IDC_EMAIL_ADDRESS;
    }
    // This is reached only for a value outside the listed fields; 0 names no control.
    return 0;
}

bool Accept(const CQxPropertyPage& page, const smtp_rules::Check& check)
{
    // An empty check accepts without touching the page. Otherwise the answer is whatever Refuse
    // returns for the field's control and message.
    return !check || page.Refuse(ControlOf(check->field), check->messageId);
}

}  // namespace smtp_pages
