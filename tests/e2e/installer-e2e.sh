#!/bin/bash
# End to end: the setup program, run silently as an administrator would
# deploy it, against a running Quorvex.
#  1. Quorvex.exe from the build runs; "QuorvexSetup.exe /S" closes it and
#     installs the program, its tools, languages, help, data files and
#     plug-ins, the Start-menu entry and the uninstaller, but no start with
#     Windows.
#  2. The installed Quorvex starts; the setup run again with /S /RUN
#     replaces it while it runs and adds the start with Windows.
#  3. The installed Quorvex starts again; the silent uninstaller closes it
#     and removes everything it installed, the start with Windows too; the
#     user's settings stay.
#
#   installer-e2e.sh QUORVEX_EXE READY_PREFIX SETUP_EXE
#
# Runs in a network namespace of its own, so nothing the program does can
# leave the machine. Exit 77 (skipped) only when namespaces are unavailable.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

setup_exe=$(realpath "$3")
ensure_display
e2e_setup "$1" "$2"
[ -f "$setup_exe" ] || fail "no setup program $setup_exe (scripts/installer builds it)"

install_dir="$WINEPREFIX/drive_c/Program Files/Quorvex"
installed_exe="C:\\Program Files\\Quorvex\\Quorvex.exe"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvex.lnk"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvex'
installed_files=(Quorvex.exe QxUAC.exe QxResDeu.dll Quorvex.chm scripts.cfg routers.cfg Uninstall.exe)

reg_value() {   # reg_value KEY NAME: the value's data, or nothing
  in_ns wine reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
has_key() { in_ns wine reg query "$1" </dev/null >/dev/null 2>&1; }
# setup ARGUMENTS...: the setup program run to its end; its exit code.
setup() { in_ns wine "$setup_exe" "$@" </dev/null >>"$work/stdout" 2>&1; }
start_installed() {
  : > "$work/quorvex.log"
  in_ns wine "$installed_exe" </dev/null >>"$work/stdout" 2>&1 &
  quorvex_pid=$!
  wait_for 30 log_has "is starting up" || fail "the installed Quorvex did not start"
  sleep 1   # its main window, which the setup closes, comes up just after
}
installed_gone() {
  local f
  for f in "${installed_files[@]}"; do [ ! -e "$install_dir/$f" ] || return 1; done
  [ ! -e "$shortcut" ] && ! has_key "$uninstall_key"
}

write_base_registry
start_quorvex
sleep 1

# 1. A fresh installation over the running program from the build.
setup /S || fail "the setup program failed (exit $?)"
wait_quorvex_exit 30 || fail "the running Quorvex was not closed by the setup"
log_has "Quorvex is shutting down..." || fail "Quorvex did not shut down in order"
for f in "${installed_files[@]}"; do
  [ -f "$install_dir/$f" ] || fail "not installed: $f; the folder holds: $(ls "$install_dir" 2>&1)"
done
cmp -s "$install_dir/Quorvex.exe" "$(dirname "$setup_exe")/stage/Quorvex.exe" ||
  fail "the installed Quorvex.exe is not the one the setup was made with"
program_folder=$(dirname "$(realpath "$1")")
for f in "$program_folder"/*.dns; do
  [ -e "$f" ] || continue
  [ -f "$install_dir/$(basename "$f")" ] || fail "plug-in not installed: $(basename "$f")"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"C:\\Program Files\\Quorvex\\Uninstall.exe\"" ] ||
  fail "uninstall entry: $(reg_value "$uninstall_key" UninstallString)"
[ -z "$(reg_value "$run_key" Quorvex)" ] || fail "the silent setup added the start with Windows: $(reg_value "$run_key" Quorvex)"
[ "$(reg_value 'HKCU\Software\Brenmoor\Quorvex\Options' Startup)" = 0x0 ] ||
  fail "the start option was changed: $(reg_value 'HKCU\Software\Brenmoor\Quorvex\Options' Startup)"

# 2. An upgrade while the installed program runs, with the start with Windows.
start_installed
setup /S /RUN || fail "the second setup failed (exit $?)"
wait_quorvex_exit 30 || fail "the installed Quorvex was not closed by the second setup"
[ "$(reg_value "$run_key" Quorvex)" = "\"$installed_exe\"" ] ||
  fail "start with Windows: '$(reg_value "$run_key" Quorvex)'"
[ "$(reg_value 'HKCU\Software\Brenmoor\Quorvex\Options' Startup)" = 0x1 ] || fail "the start option is not on"

# 3. The uninstaller, while the installed program runs.
start_installed
in_ns wine "$install_dir/Uninstall.exe" /S </dev/null >>"$work/stdout" 2>&1 || fail "the uninstaller failed (exit $?)"
# It goes on from a copy of itself in the temporary folder.
wait_quorvex_exit 30 || fail "the uninstaller did not close Quorvex"
wait_for 30 installed_gone || fail "left installed: $(ls "$install_dir" 2>&1); shortcut: $(ls "$shortcut" 2>&1)"
[ -z "$(reg_value "$run_key" Quorvex)" ] || fail "the start with Windows stayed: $(reg_value "$run_key" Quorvex)"
[ "$(reg_value 'HKCU\Software\Brenmoor\Quorvex\Connections\1' Name)" = veth ] ||
  fail "the user's settings were removed"
echo "PASS"
