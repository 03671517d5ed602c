# Shared by the benchmarks that run Quorvex.exe in a network namespace:
# builds the program and the ready Wine prefix, then sets the namespace up
# (tests/e2e/e2e-lib.sh) and loads the fictional service's helpers.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$top/scripts/common.sh"
build_windows >/dev/null
ready_prefix="$win_build/wineprefix"
# Boots the ready prefix when needed; its wineserver ends with the subshell.
( start_wine "$ready_prefix" ) >/dev/null 2>&1
ensure_display
. "$top/tests/e2e/e2e-lib.sh"
e2e_setup "$win_build/app/Quorvex.exe" "$ready_prefix"
. "$top/tests/e2e/ddns-lib.sh"
