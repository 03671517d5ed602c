#pragma once
// Resource numbers of the windows (dialogs, menus, pictures and their
// texts). Each window has its own block in a header of its own; the texts
// the engine uses too are in core/resource.h.

#include "core/resource.h"
#include "ui/rc/ArtIds.h"
#include "ui/rc/TrayMenuIds.h"
#include "ui/rc/StatusDlgIds.h"
#include "ui/rc/DialogIds.h"
#include "ui/rc/CommandIds.h"
#include "ui/rc/ShellIds.h"
#include "ui/rc/SheetIds.h"
#include "ui/rc/SetupIds.h"
#include "ui/rc/AssistantsIds.h"
#include "ui/rc/DdnsSheetsIds.h"
#include "ui/rc/DnsSheetsIds.h"
#include "ui/rc/ConnectionSheetsIds.h"
#include "ui/rc/DialupIds.h"
#include "ui/rc/DialupUiIds.h"
#include "ui/rc/GatewayWizardIds.h"
#include "ui/rc/SnmpGatewayIds.h"
#include "ui/rc/UPnPGatewayIds.h"
#include "ui/rc/CustomisationIds.h"
#include "ui/rc/SmtpIds.h"
#include "ui/rc/LdapFtpUiIds.h"
#include "ui/rc/SmtpUiIds.h"
#include "ui/rc/UpgradeIds.h"
