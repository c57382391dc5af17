#!/usr/bin/env bash
# fresh_prefix.sh PROGRAM [ARGS...]: runs a Windows program under Wine in a prefix made for it
# alone, in a temporary folder that is removed with the prefix's wineserver when it ends. Uses
# the display given (tools/test.sh's), or an Xvfb of its own; never the system's printers.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/wine-env.sh"
export CUPS_SERVER=${CUPS_SERVER:-/nonexistent/tovik-no-printer.sock}
dir=$(mktemp -d "${TMPDIR:-/tmp}/tovik-fresh-prefix.XXXXXX")
prefix="$dir/prefix"
tovik_on_exit "WINEPREFIX='$prefix' wineserver -k 2>/dev/null;
               WINEPREFIX='$prefix' wineserver -w 2>/dev/null; rm -rf '$dir'"
if ! tovik_display_usable; then
  tovik_start_display
fi
tovik_use_prefix "$prefix"
# A crash must end the program (with a non-zero code), not wait in the crash dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# Wine's background processes keep the standard error they were started with open: a file.
status=0
wine "$@" 2>"$dir/stderr" || status=$?
cat "$dir/stderr" >&2
exit "$status"
