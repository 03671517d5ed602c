#!/bin/bash
# Gathers the files the setup program carries and compiles installer/Quorvex.nsi.
#
#   make-setup.sh TOP PROGRAM_FOLDER QXHELPER_DLL VERSION OUTPUT.exe
#
# PROGRAM_FOLDER holds the built program, its language library, help file,
# QxUAC.exe and data files. Service plug-ins ("*.dns", "plugins.ver") come
# from there, else from the source tree; there may be none.
set -euo pipefail
top=$(realpath "$1") program=$(realpath "$2") helper=$(realpath "$3") version=$4 out=$(realpath -m "$5")
stage="$(dirname "$out")/stage"
rm -rf "$stage"
mkdir -p "$stage"
cp "$program/Quorvex.exe" "$program/QxUAC.exe" "$program/QxResDeu.dll" "$program/Quorvex.chm" \
   "$program/scripts.cfg" "$program/routers.cfg" "$top/ui/art/Quorvex.ico" "$stage/"
# The debug information stays with the build: a tenth of the size to carry.
x86_64-w64-mingw32-strip --strip-debug "$stage/Quorvex.exe" "$stage/QxUAC.exe"

in_tree() {   # files of the source tree by name, tests' fixtures and builds excluded
  find "$top" -maxdepth 2 -iname "$1" -type f -not -path "$top/build/*" -not -path "$top/tests/*"
}
for optional in mac.cfg plugins.ver; do
  if [ -f "$program/$optional" ]; then cp "$program/$optional" "$stage/"
  else in_tree "$optional" | head -1 | xargs -r -I{} cp {} "$stage/"; fi
done
if compgen -G "$program/*.dns" >/dev/null; then cp "$program"/*.dns "$stage/"
else in_tree '*.dns' | xargs -r -I{} cp {} "$stage/"; fi

plugins=()
compgen -G "$stage/*.dns" >/dev/null && plugins=(-DHAVE_PLUGINS)
makensis -V2 -INPUTCHARSET UTF8 "${plugins[@]}" -DSTAGE="$stage" -DPLUGINS="$(dirname "$helper")" \
  -DOUTFILE="$out" -DVERSION="$version" "$top/installer/Quorvex.nsi"
