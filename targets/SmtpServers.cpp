#include "targets/SmtpServers.h"

#include "core/resource.h"

CSmtpServers::CSmtpServers(CItem* parent) : CServers(parent, IDS_SMTP_SERVERS) {}
