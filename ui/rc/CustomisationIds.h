#pragma once
// Texts of the About box's customisation line.

#define IDS_REMOVE_CUSTOMISATION 330      // "Do you want to remove the customization information?"
#define IDS_CUSTOMISATION_NOT_REMOVED 27900 // the values could not be removed, or the tool not started
