#include "ui/DdnsSheets.h"
