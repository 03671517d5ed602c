/*
 * Maps a TrayState to the tooltip format, its arguments and the icon frames, choosing among
 * disabled, offline and online and between long and short tooltips. AddressSummary shortens the
 * address list for the online tooltip.
 */
#include "app/TrayAppearance.h"

#include "core/resource.h"

std::wstring AddressSummary(const std::vector<std::wstring>& addresses)
{
    if (addresses.empty())
        return {};
    // For example, {"a", "b"} gives "a, ...", {"a"} gives "a", and an empty list gives an empty
    // text.
    return addresses.size() > 1 ? addresses.front() + L", ..." : addresses.front();
}

TrayAppearance DescribeTrayIcon(const TrayState& state)
{
    TrayAppearance result;
    // The version texts carry id 0, so they are inserted literally rather than looked up.
    const TrayText longVersion{0, state.longVersion};
    const TrayText shortVersion{0, state.shortVersion};

    // Disabled takes precedence over the online state, and a single frame is kept.
    if (!state.enabled) {
        const TrayText word{IDS_STATUS_DISABLED, {}};
        result.tooltipId = state.longTooltips ? IDS_TIP_STATUS : IDS_TIP_SHORT;
        result.arguments = {state.longTooltips ? longVersion : shortVersion, word};
        result.icons = {IDI_TRAY_DISABLED};
    } else if (!state.online) {
        if (state.longTooltips) {
            result.tooltipId = IDS_TIP_STATUS;
            result.arguments = {longVersion, TrayText{IDS_STATUS_OFFLINE, {}}};
        } else {
            result.tooltipId = IDS_TIP_SHORT_VERSION;
            result.arguments = {shortVersion};
        }
        // Offline keeps two frames: the offline icon is shown, and the online icon is kept for an
        // animation.
        result.icons = {IDI_TRAY_OFFLINE, IDI_TRAY_ONLINE};
    } else {
        const TrayText addresses{0, AddressSummary(state.addresses)};
        if (state.longTooltips) {
            result.tooltipId = IDS_TIP_ONLINE;
            result.arguments = {longVersion, addresses, TrayText{IDS_STATUS_ONLINE, {}}};
        } else {
            result.tooltipId = IDS_TIP_SHORT;
            result.arguments = {shortVersion, addresses};
        }
        // Online shows one frame, the failed icon whenever an item of the current pass failed.
        result.icons = {state.failures ? unsigned{IDI_TRAY_FAILED} : unsigned{IDI_TRAY_ONLINE}};
    }
    return result;
}
