#!/usr/bin/env bash
# Builds Tovik for Windows and starts it under Wine, in the foreground until it exits.
# Uses the prefix build/wine/run-prefix (kept between runs, so its settings and files stay) and
# an Xvfb of its own when there is no usable display.
# The program is installed there by its own installer, silently, as a user's first run has it:
# C:\Tovik holds tovik.exe, its DLLs and the API reference files, is the default log folder,
# and is the folder Tovik starts in (the Start-menu entry's), where "ApiDecs.Txt" is read.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" windows
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}
cmake --build "$build_dir/windows" --target tovik_package

source "$root/tools/wine-env.sh"
tovik_use_prefix "$TOVIK_RUN_PREFIX"
if ! tovik_display_usable; then
  tovik_start_display
  echo "run: no display was usable; Tovik runs on Xvfb $DISPLAY" >&2
  tovik_on_exit "wineserver -k 2>/dev/null"
fi
# Printing goes to the system's printers as they are set up (none: printing reports it).

# Installing again replaces the program's files only; the user's files stay.
wine "$build_dir/windows/package/tovik-setup.exe" /S
cd "$WINEPREFIX/drive_c/Tovik"
status=0
wine 'C:\Tovik\tovik.exe' || status=$?
exit "$status"
