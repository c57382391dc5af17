#!/usr/bin/env bash
# Builds Tovik for Windows and starts it under Wine, in the foreground until it exits.
# Uses the prefix build/wine/run-prefix (kept between runs, so its settings stay) and
# an Xvfb of its own when there is no usable display.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" windows
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}

source "$root/tools/wine-env.sh"
tovik_use_prefix "$TOVIK_RUN_PREFIX"
if ! tovik_display_usable; then
  tovik_start_display
  echo "run: no display was usable; Tovik runs on Xvfb $DISPLAY" >&2
  tovik_on_exit "wineserver -k 2>/dev/null"
fi
# Printing goes to the system's printers as they are set up (none: printing reports it).

status=0
wine "$build_dir/windows/bin/tovik.exe" || status=$?
exit "$status"
