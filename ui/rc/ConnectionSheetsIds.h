#pragma once
// Resource numbers of the Connections page, the binding page and the connection sheets.

#define IDD_BINDING_PAGE        364   // "Connections" page of every data item
