# Shared by the end-to-end scripts that drive the program's windows from
# another process (qx_ui_driver), as a user would. Source it after
# e2e-lib.sh, with ui_driver (the driver's path), screenshots (the folder
# for pictures) and optionally screenshot_prefix set.

driver() { in_ns wine "$ui_driver" "$@" </dev/null 2>>"$work/stdout" | tr -d '\r'; }
# screenshot NAME: a picture of the display, SCREENSHOTS/PREFIXNAME.png.
screenshot() {
  mkdir -p "$screenshots"
  sleep 0.3   # the last change's repaint comes after the driver's answer
  import -window root "$screenshots/${screenshot_prefix:-}$1.png" || fail "no screenshot $1"
}
# step WHAT COMMAND...: a driver command that must succeed.
step() {
  local what=$1; shift
  driver "$@" >/dev/null || fail "$what (driver $*); the program's windows:
$(driver windows)"
}
# caption_of TEXT: the caption of the shown window whose caption holds TEXT.
caption_of() { driver windows | awk -F'\t' -v t="$1" 'index($2, t) && $3 == "shown" { print $2; exit }'; }
# wait_caption TEXT: waits for that window and prints its caption.
wait_caption() {
  local caption=""
  for _ in $(seq 100); do
    caption=$(caption_of "$1")
    [ -n "$caption" ] && { echo "$caption"; return 0; }
    sleep 0.2
  done
  return 1
}
