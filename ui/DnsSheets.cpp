#include "ui/DnsSheets.h"
