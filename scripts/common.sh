# Shared by the scripts in this folder; source it.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
win_build=${QX_WIN_BUILD:-$top/build/windows}
native_build=${QX_NATIVE_BUILD:-$top/build/native}
jobs=$(nproc)

# configure_and_build FOLDER [cmake arguments...]
configure_and_build() {
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build_windows() {
  configure_and_build "$win_build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake"
}

build_native() {
  configure_and_build "$native_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQX_FUZZ=ON
}

# Makes sure there is an X display for windows: an existing DISPLAY, or a
# private Xvfb that is stopped when the calling script ends.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return; fi
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  # Exit traps must not fail: under "set -e" their status becomes the
  # script's.
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done
  echo "Xvfb did not start on :$n" >&2; exit 1
}

# Boots a Wine prefix once and keeps its wineserver running until the
# calling script ends (without that, every Wine start pays seconds).
# start_wine PREFIX [managed]: without "managed" (tests and benchmarks on a
# display without a window manager) Wine leaves its windows unmanaged;
# otherwise hiding each window with a frame waits two seconds for a window
# manager that is not there.
start_wine() {
  export WINEPREFIX=$(realpath -m "$1") WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.qx-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.qx-ready"
  fi
  local managed=Y
  [ "${2:-}" = managed ] || managed=N
  if [ "$(cat "$WINEPREFIX/.qx-managed" 2>/dev/null)" != "$managed" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f >/dev/null 2>&1
    echo "$managed" > "$WINEPREFIX/.qx-managed"
  fi
  wineserver -p || true   # 2: one is already running for this prefix
  # Start Wine's own system processes now, detached from our output: ones
  # started by a test would inherit its pipes and keep CTest waiting.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  trap 'wineserver -k 2>/dev/null || true; kill ${xvfb_pid:-} 2>/dev/null || true' EXIT
}
