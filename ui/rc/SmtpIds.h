#pragma once
// Resource numbers of the mail target: the built-in mail bodies and the
// texts of the SMTP client and the e-mail items (own numbers 27800-27849).

#define IDR_TEMPLATE_MAIL_ONLINE    271
#define IDR_TEMPLATE_MAIL_OFFLINE   273
