#include "ui/ConnectionSheets.h"
