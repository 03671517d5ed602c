#pragma once
// Item services wired to the engine as the program's are: the engine's
// update queue, results through the main window, the real connections.

#include <windows.h>

#include "app/Quorvex.h"
#include "core/Messages.h"
#include "detection/Connectoid.h"
#include "detection/Connections.h"
#include "tests/config/ItemTreeFixture.h"

class EngineServices : public tree_test::FakeServices {
public:
    CItemConnection* FindConnection(std::wstring_view name) override
    {
        return set ? set->FindByName(name) : nullptr;
    }
    CUpdateQueue& GetUpdateQueue() override { return engine->GetUpdateQueue(); }
    bool PostResult(int result, CData* item) override
    {
        return PostMessageW(window, kMsgUpdateResult, static_cast<WPARAM>(result), reinterpret_cast<LPARAM>(item));
    }

    CQuorvex* engine = nullptr;
    HWND window = nullptr;
    CConnections* set = nullptr;
};
