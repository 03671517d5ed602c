#include "targets/SmtpServers.h"

#include "ui/resource.h"

CSmtpServers::CSmtpServers(CItem* parent) : CServers(parent, IDS_SMTP_SERVERS) {}
