#pragma once
// The wait dialog: the text of what the program waits for, an animation,
// and (when allowed) a Cancel button, shown while the user-interface thread
// waits for work on other threads and keeps handling its messages.

#include "app/WaitRunner.h"

class CWaitDialog : public CWaitRunner {
};
