#pragma once
// Resource numbers of the assistant frame, the Getting Started assistant and the Account Assistant.
#define IDS_GETTING_STARTED     321   // "Getting Started Assistant"
