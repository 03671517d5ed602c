// Times the Status command with 1,000 items configured: from the command
// (the rows listed again and the window shown) until the window has
// painted every visible row and lists all of them. Prints the median of a
// few rounds in seconds, last as "status-open: SECONDS s".

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Servers.h"
#include "config/Account.h"
#include "config/Data.h"
#include "tests/support/RegistrySandbox.h"
#include "ui/StatusDlg.h"

namespace {

// The number of rows the window must list after each round; any other count ends the benchmark
// with exit code 1.
constexpr int kItems = 1000;
// An odd number of rounds, so the median printed at the end is a single middle value: with seven
// sorted rounds it is the one at index 3.
constexpr int kRounds = 7;

// A host that is never updated here: only listed.
class ListedHost : public CData {
public:
    // Its DoUpdate returns 0 at once, and nothing here begins an update, so only listing and
    // painting are timed.
    ListedHost(CItem* parent, std::wstring name) : CData(parent, std::move(name), 3) {}
    std::wstring GetTypeName() const override { return L"DDNS"; }
    std::wstring GetDisplayName() const override { return GetLiteralName() + L".example.net"; }
    int DoUpdate() override { return 0; }
};

class BenchAccount : public CAccount {
public:
    using CAccount::CAccount;
};

// Dispatches every message already queued without blocking; it returns as soon as the queue is
// empty and does not wait for messages posted later.
void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

int wmain()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CRegistrySandbox registry(L"QuorvexBench");
    CQuorvex engine;
    // The view is made before Initialize and its ownership is moved into the engine; dialog stays
    // a plain pointer, used only to read the window and its list.
    auto view = std::make_unique<CStatusDlg>(engine, nullptr);
    CStatusDlg* dialog = view.get();
    engine.SetStatusView(std::move(view));
    if (!engine.Initialize())
        return 1;
    engine.LoadProfile();
    CItem* list = engine.GetCurrentIdentity()->GetList(1);
    auto* account = list->AppendChild(std::make_unique<BenchAccount>(list, L"bench"));
    for (int i = 0; i < kItems; ++i)
        account->AppendChild(std::make_unique<ListedHost>(account, L"item" + std::to_wstring(i)));
    // The window is created once, after all 1,000 items exist, and its startup messages are
    // drained here, so the first timed round does not pay for them.
    if (!engine.GetStatusView().Create())
        return 1;
    PumpPending();

    std::vector<double> seconds;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // The timed span starts here: the rows are listed again, the window is shown, the dialog
        // and all its children are repainted at once, and the messages this queued are drained.
        engine.RefreshRows();
        engine.ShowStatusWindow(true);
        RedrawWindow(dialog->GetHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        // The row count is read after the paint, so a value below kItems means the window was
        // shown before it listed every item.
        const int rows = ListView_GetItemCount(dialog->GetList().GetHwnd());
        const auto end = std::chrono::steady_clock::now();
        if (rows != kItems) {
            std::fprintf(stderr, "the window lists %d rows, not %d\n", rows, kItems);
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(end - start).count());
        // Hidden again outside the timed span, so each round opens the window from the hidden
        // state.
        engine.ShowStatusWindow(false);
        PumpPending();
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("rounds: %d, fastest %.4f s, slowest %.4f s\n", kRounds, seconds.front(), seconds.back());
    std::printf("status-open: %.4f s\n", seconds[seconds.size() / 2]);
    engine.GetStatusView().Destroy();
    return 0;
}
