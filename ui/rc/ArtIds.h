#pragma once
// Pictures: image strips, banner, animations. Magenta (255, 0, 255) is the
// transparent colour of every strip.

#define IDB_MENU_SMALL          168   // menu images 16 x 16
#define IDB_MENU_SMALL_GRAYED   167   // the same, grayed
#define IDB_MENU_LARGE          147   // menu images 27 x 27
#define IDB_MENU_LARGE_GRAYED   145   // the same, grayed
#define IDB_MENU_BANNER         143
#define IDB_STATUS_IMAGES       130   // status list rows, 16 wide
#define IDB_TOOLBAR             155   // status window toolbar: normal
#define IDB_TOOLBAR_HOT         156
#define IDB_TOOLBAR_DISABLED    157
#define IDB_STATUS_TABS         210
#define IDB_IDENTITIES          153
#define IDR_AVI_UPDATING        339   // the status window while updating
#define IDR_AVI_UPDATING_256    52    // the same for 8 bits per pixel or fewer
#define IDR_AVI_WAIT            238   // the wait dialog
#define IDB_SERVICE_TREE        129   // setup tree rows, 16 wide, magenta transparent
#define IDB_WIZARD_HEADER       311   // assistants: header picture of interior pages
#define IDB_WIZARD_WATERMARK    312   // assistants: left picture of exterior pages
