#pragma once
// What the SMTP pages share: the control of each checked field and
// showing a refusal.

#include "ui/SmtpRules.h"

class CQxPropertyPage;

namespace smtp_pages {

// The control that shows the field.
int ControlOf(smtp_rules::Field field);
// Shows the refusal on the page (message, focus) and answers false; true
// when there is none.
bool Accept(const CQxPropertyPage& page, const smtp_rules::Check& check);

}  // namespace smtp_pages
