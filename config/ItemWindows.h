#pragma once
// The windows that show and edit items: property sheets, information
// sheets and the lists' "add" assistants. The user interface implements
// this interface and the engine hands it out (CItemServices); the items'
// operations of the same names forward to it. Main thread only.

class CItem;

class CItemWindows {
public:
    // RunAssistant's answer when the assistant created items.
    static constexpr int kAssistantFinished = 12325;

    virtual ~CItemWindows() = default;

    // Opens the item's editable property sheet with page firstPage in front
    // (0 = the first page); true when the user confirmed it.
    virtual bool EditProperties(CItem& item, int firstPage) = 0;
    // Opens the item's read-only information (or status) sheet.
    virtual void ShowInformation(CItem& item) = 0;
    // Runs the list's "add" assistant: 12325 when it created items, 2 when
    // the user cancelled, 0 when the user went back from its first page,
    // -1 when the list has no assistant.
    virtual int RunAssistant(CItem& list) = 0;
};
