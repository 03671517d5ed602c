#pragma once
// The windows the engine opens to edit the configuration: the setup sheet,
// the connection sheet and the two top-level assistants. The user interface
// implements this interface and hands it to the engine (CQuorvex::
// SetSetupWindows); the engine does the work around each window (suspend,
// candidates, saving, resume). The base shows nothing: every window
// answers "cancelled". Main thread only.

struct SetupSettings;

class CSetupWindows {
public:
    virtual ~CSetupWindows() = default;

    // The setup property sheet on the copy; true when the user pressed OK.
    virtual bool RunSetupSheet(SetupSettings& /*settings*/) { return false; }
    // The sheet holding only the Connections page; true on OK.
    virtual bool RunConnectionSheet() { return false; }
    // The Account Assistant; its sheet's result (12325 finished, 2 cancelled).
    virtual int RunAccountAssistantSheet() { return 2; }
    // The Getting Started assistant; true when it ended with Finish.
    virtual bool RunGettingStartedSheet() { return false; }
};
