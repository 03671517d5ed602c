#include "ui/WaitDialog.h"
