#include "targets/FtpServers.h"

#include "core/resource.h"

CFtpServers::CFtpServers(CItem* parent) : CServers(parent, IDS_FTP_SERVERS) {}
