#include "targets/FtpServers.h"

#include "ui/resource.h"

CFtpServers::CFtpServers(CItem* parent) : CServers(parent, IDS_FTP_SERVERS) {}
