/*
 * Keeps the environment it is given for the uploads and creates an FTP account for each child
 * name.
 */
#include "targets/FtpServers.h"

#include "core/resource.h"
#include "targets/FtpAccount.h"

CFtpServers::CFtpServers(CItem* parent, IDdnsEnvironment* environment)
    : CServers(parent, IDS_FTP_SERVERS), m_environment(environment)
{
}

std::unique_ptr<CItem> CFtpServers::CreateChild(const std::wstring& name)
{
    return std::make_unique<CFtpAccount>(this, name);
}
