#!/bin/bash
# End to end: the windows of the running Quorvex.exe, seen and driven from
# another process (qx_ui_driver) as a user would. Two hosts of the
# fictional service (ddns-lib.sh) are updated when the watched adapter gets
# an address; the status window shows them, the tray menu opens and closes,
# the Update command runs the pass again, the German library beside the
# program switches the status window to German, and Exit ends the program.
# Pictures of the display go to SCREENSHOTS.
#
#   ui-e2e.sh QUORVEX_EXE READY_PREFIX UI_DRIVER_EXE SCREENSHOTS
#
# The German library (QxResDeu.dll) and the help file are taken from beside
# QUORVEX_EXE. Exit 77 (skipped) only when network namespaces are unavailable.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

ui_driver=$(realpath "$3")
screenshots=$(realpath -m "$4")
program_folder=$(dirname "$(realpath "$1")")
ensure_display
e2e_setup "$1" "$2"
cp "$program_folder/QxResDeu.dll" "$program_folder/Quorvex.chm" "$work/program/" || fail "no German library or help file beside the program"

. "$here/ddns-lib.sh"

. "$here/ui-driver-lib.sh"
rows() { driver rows; }
# control_text ID: the text of the status window's control.
control_text() { driver texts | awk -F'\t' -v id="$1" '$1 == id { print $2 }'; }
# rows_all STATUS: every row of the status list shows the status.
rows_all() {
  local list
  list=$(rows)
  [ -n "$list" ] && ! printf '%s\n' "$list" | awk -F'\t' -v s="$1" '$3 != s { bad = 1 } END { exit !bad }'
}
rows_any() { rows | awk -F'\t' -v s="$1" '$3 ~ s { found = 1 } END { exit !found }'; }

# The status window's controls.
status_text=1017
connections=1031

start_service
write_plugin /nic/late
write_base_registry; add_hosts
start_quorvex; settle
connect 203.0.113.7

# The status window, opened as the tray menu's Status command does.
driver command 32773 || fail "no main window to send Status to"
driver wait-window || fail "the status window did not open; the program's windows:
$(driver windows)"
wait_for 20 rows_all "Update succeeded" || fail "the rows do not show the update succeeded:
$(rows)"
[ "$(rows | cut -f1 | sort | tr '\n' ' ')" = "home.fictional.test office.fictional.test " ] ||
  fail "the rows are not the two hosts:
$(rows)"
wait_for 5 eval '[ "$(control_text $status_text)" = Online ]' || fail "status text: $(control_text $status_text)"
[ "$(control_text $connections)" = "1 of 1" ] || fail "connections: $(control_text $connections)"
screenshot status-en

# The tray menu, opened by a right click on the icon, then closed. Its
# entries are checked where the system lets another process read a menu
# (Wine does not: the driver answers 3).
driver tray right || fail "no main window to send the click to"
menu=$(driver menu)
case $? in
0) printf '%s\n' "$menu" | grep -qP '^32779\t' || fail "no Exit entry in the tray menu:
$menu" ;;
3) echo "The tray menu is shown; this system does not let another process read it." ;;
*) fail "the tray menu was not shown" ;;
esac
screenshot tray-menu-en
driver close-menu || fail "the tray menu did not close"

# Force Update of every row (Select All, then Force Update, as the list's
# keys and menu give them): the rows show the update running, then done.
: > "$requests"
driver dialog-command 32790 && driver dialog-command 32785 || fail "no status window to send Force Update to"
wait_for 10 rows_any "^Updating" || fail "the rows did not show the update running:
$(rows)"
screenshot status-updating-en
wait_for 15 rows_all "Update succeeded" || fail "the rows did not show the update done:
$(rows)"
[ "$(request_count)" = 2 ] || fail "Force Update did not send two requests"

# The About box, opened by its command and closed with its OK button.
about="About Quorvex..."
driver command 33415 || fail "no main window to send About to"
driver wait-window "$about" || fail "the About box did not open"
driver texts "$about" | grep -qP '^1\tOK$' || fail "no OK button in the About box: $(driver texts "$about")"
screenshot about-en
driver click 1 "$about" || fail "could not press OK"
wait_for 5 eval '! driver texts "$about" >/dev/null 2>&1' || fail "the About box stays open"

# German: the second language of the menu.
driver command 33301 || fail "no main window to send the language to"
wait_for 10 eval '[ "$(control_text $connections)" = "1 von 1" ]' ||
  fail "the status window is not in German: $(driver texts)"
[ "$(control_text $status_text)" = Online ] || fail "German status text: $(control_text $status_text)"
rows_all "Aktualisierung erfolgreich" || fail "the rows are not in German:
$(rows)"
screenshot status-de

driver command 32779 || fail "no main window to send Exit to"
wait_quorvex_exit 20 || fail "Quorvex did not exit"
driver texts >/dev/null 2>&1 && fail "a main window is left after exiting"
# The log speaks the language of the program too.
log_has "Quorvex wird beendet..." || fail "no German shut-down line"
echo "PASS"
