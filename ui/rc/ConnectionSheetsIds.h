#pragma once
// Resource numbers of the Connections page, the binding page and the connection sheets.

#define IDD_BINDING_PAGE        364   // "Connections" page of every data item
#define IDD_SETUP_CONNECTIONS   138   // "Connections" page of the setup and connection sheets
