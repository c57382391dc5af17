# Sourced by the other scripts: the Wine environment and the services around it.
#
#   tovik_use_prefix PATH     exports WINEPREFIX=PATH and creates the prefix if needed
#   tovik_fresh_prefix PATH   the same, from an empty prefix
#   tovik_start_display       starts Xvfb when DISPLAY is unset or unusable
#   tovik_start_printer       starts cupsd, makes a cups-pdf queue the default printer
#                             and exports TOVIK_PDF_DIR (where its PDFs appear)
#   tovik_on_exit COMMAND     runs COMMAND when the sourcing script exits (last first)

TOVIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TOVIK_WINE_DIR=${TOVIK_WINE_DIR:-"$TOVIK_ROOT/build/wine"}
TOVIK_RUN_PREFIX="$TOVIK_WINE_DIR/run-prefix"
TOVIK_TEST_PREFIX="$TOVIK_WINE_DIR/test-prefix"
export TOVIK_ROOT

export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

tovik_exit_commands=()
tovik_run_exit_commands() {
  local i
  for ((i = ${#tovik_exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${tovik_exit_commands[i]}" || true
  done
  tovik_exit_commands=()
}
tovik_on_exit() {
  tovik_exit_commands+=("$1")
  trap tovik_run_exit_commands EXIT
  # Interrupted scripts clean up too (the EXIT trap runs when they exit).
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Creates the prefix at $WINEPREFIX: every program of it runs on one virtual desktop
# "Default" of 1280 x 1024 (with normal standard output), with Wine's raster fonts.
tovik_make_prefix() {
  local started=$SECONDS
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
  if [[ "$WINEPREFIX" == "$TOVIK_TEST_PREFIX" ]]; then
    # A crashing test must end (with a non-zero code), not wait in the crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1
  fi
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -f /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -w
  # Marks a prefix that was made completely (an interrupted one is made again).
  touch "$WINEPREFIX/.tovik-prefix"
  echo "wine: prefix $WINEPREFIX ready in $((SECONDS - started)) s" >&2
}

tovik_use_prefix() {
  export WINEPREFIX=$1
  if [[ ! -f "$WINEPREFIX/.tovik-prefix" ]]; then
    tovik_remove_prefix "$WINEPREFIX"
    tovik_make_prefix
  fi
}

tovik_fresh_prefix() {
  tovik_remove_prefix "$1"
  tovik_use_prefix "$1"
}

tovik_remove_prefix() {
  if [[ -d "$1" ]]; then
    WINEPREFIX="$1" wineserver -k 2>/dev/null || true
    WINEPREFIX="$1" wineserver -w 2>/dev/null || true
    rm -rf "$1"
  fi
}

tovik_display_usable() {
  [[ -n "${DISPLAY:-}" ]] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}

# Starts Xvfb on the first free display from :99 on when there is no usable display,
# and stops it when the script exits.
tovik_start_display() {
  if tovik_display_usable; then
    return 0
  fi
  local number=99 pid tries
  while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do
    number=$((number + 1))
  done
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pid=$!
  export DISPLAY=":$number"
  tovik_on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
  for ((tries = 0; tries < 100; tries++)); do
    if tovik_display_usable; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  echo "wine-env: Xvfb did not start on $DISPLAY" >&2
  return 1
}

# lpstat -r answers 0 either way; its text tells.
tovik_cups_running() {
  [[ "$(lpstat -r 2>/dev/null || true)" == "scheduler is running" ]]
}

# Starts cupsd when it is not running and makes a cups-pdf queue "PDF" the default.
tovik_start_printer() {
  local tries ppd
  if ! tovik_cups_running; then
    cupsd
    for ((tries = 0; tries < 100; tries++)); do
      tovik_cups_running && break
      sleep 0.1
    done
  fi
  if ! lpstat -p PDF >/dev/null 2>&1; then
    ppd=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ { print $1; exit }' || true)
    if [[ -z "$ppd" ]]; then
      echo "wine-env: no cups-pdf driver (package printer-driver-cups-pdf)" >&2
      return 1
    fi
    # (lpadmin warns that printer drivers are deprecated; the queue works.)
    lpadmin -p PDF -E -v cups-pdf:/ -m "$ppd" 2>/dev/null
  fi
  cupsenable PDF 2>/dev/null || true
  cupsaccept PDF 2>/dev/null || true
  lpadmin -d PDF
  TOVIK_PDF_DIR=$(tovik_pdf_dir)
  mkdir -p "$TOVIK_PDF_DIR"
  export TOVIK_PDF_DIR
}

# The folder cups-pdf writes this user's jobs to: its "Out" setting, ${HOME} expanded.
tovik_pdf_dir() {
  local out
  out=$(awk '$1 == "Out" { print $2 }' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
  [[ -z "$out" ]] && out='${HOME}/PDF'
  out=${out//'${HOME}'/$HOME}
  out=${out//'${USER}'/$(id -un)}
  echo "$out"
}
