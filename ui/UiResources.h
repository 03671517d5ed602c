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
