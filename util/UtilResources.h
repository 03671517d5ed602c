#pragma once
// String numbers the utility library itself uses. The program's resource
// header includes this file, and every resource script defines these
// strings. Resource scripts include it too, so the numbers are macros.

#define IDS_APP_TITLE           57344
