# Sourced by the other scripts: the Wine environment and the services around it.
#
#   tovik_use_prefix PATH     exports WINEPREFIX=PATH and creates the prefix if needed
#   tovik_fresh_prefix PATH   the same, from an empty prefix
#   tovik_start_display       starts Xvfb when DISPLAY is unset or unusable
#   tovik_start_private_printer
#                             starts a cupsd of the tests' own with a cups-pdf queue
#                             as its default and exports CUPS_SERVER and TOVIK_PDF_DIR
#                             (where its PDFs appear); the system's CUPS is not touched
#   tovik_on_exit COMMAND     runs COMMAND when the sourcing script exits (last first)

TOVIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TOVIK_WINE_DIR=${TOVIK_WINE_DIR:-"${TOVIK_BUILD_DIR:-$TOVIK_ROOT/build}/wine"}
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
  trap 'exit 129' HUP
}

# Creates the prefix at $WINEPREFIX: every program of it runs on one virtual desktop
# "Default" of 1280 x 1024 (with normal standard output), with Wine's raster fonts.
tovik_make_prefix() {
  local started=$SECONDS
  mkdir -p "$WINEPREFIX"
  # wineboot now and then fails on a busy machine (seen once: exit 53, no message);
  # it is tried again on a clean prefix, and a failure is said, never silent.
  local try status
  for try in 1 2 3; do
    status=0
    wineboot -i >/dev/null 2>&1 || status=$?
    ((status == 0)) && break
    echo "wine: wineboot failed with exit $status (try $try of 3)" >&2
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if ((try == 3)); then
      return 1
    fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
  done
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
  local pid tries number="" numfile
  # Xvfb picks a free display number itself and writes it to the given file
  # descriptor, so runs started side by side never share a display.
  numfile=$(mktemp "${TMPDIR:-/tmp}/tovik-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  pid=$!
  tovik_on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
  for ((tries = 0; tries < 100; tries++)); do
    number=$(head -n 1 "$numfile" 2>/dev/null || true)
    if [[ -n "$number" ]]; then
      export DISPLAY=":$number"
      if tovik_display_usable; then
        rm -f "$numfile"
        return 0
      fi
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  rm -f "$numfile"
  echo "wine-env: Xvfb did not start" >&2
  return 1
}

# --- A private CUPS for the tests -----------------------------------------------------
# The tests print to a cups-pdf queue of a cupsd of their own: its configuration, spool,
# cache, logs and socket live in a temporary folder, clients reach it through CUPS_SERVER
# (Wine's printing included), and the system's CUPS, its queues and its default printer
# are never touched. cups-pdf reads its settings from a fixed /etc/cups/cups-pdf.conf, so
# the private cupsd runs in a mount namespace of its own where a private cups-pdf.conf is
# bound over that file: only this cupsd and the backends it starts see it.

# tovik_start_private_printer [PDF_FOLDER]: starts the private cupsd (once per script),
# makes its queue "PDF" the default inside that instance, and exports CUPS_SERVER and
# TOVIK_PDF_DIR: PDF_FOLDER, made anew, where the PDFs appear (default: a folder beside
# the instance's, removed with it). Stops cupsd and removes its folder when the script
# exits.
tovik_start_private_printer() {
  if [[ -n "${TOVIK_CUPS_DIR:-}" ]]; then
    return 0
  fi
  if [[ $(id -u) -ne 0 ]]; then
    # cups-pdf runs only as root, and only root may bind a file over /etc/cups. The tests
    # must not print on the system's printers instead: they are shown a server that does
    # not exist, find no printer and skip.
    echo "wine-env: not root: no private PDF printer, the printing tests skip" >&2
    export CUPS_SERVER=/nonexistent/tovik-no-printer.sock
    unset LPDEST PRINTER TOVIK_PDF_DIR
    return 1
  fi
  local dir pdf_dir pid tries ppd
  dir=$(mktemp -d /tmp/tovik-cups.XXXXXX)
  # The filters run as the unprivileged user "lp" and must reach the spool.
  chmod 755 "$dir"
  mkdir -p "$dir"/{conf,spool,cache,state,tmp,log,cups-pdf-spool}
  chmod 1777 "$dir/tmp"
  pdf_dir=${1:-"$dir/pdf"}
  rm -rf "$pdf_dir"
  mkdir -p "$pdf_dir"
  cat >"$dir/conf/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing Off
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel warn
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice Yes
CONF
  # Label 1: every PDF is named after its job number, so no job overwrites another.
  cat >"$dir/cups-pdf.conf" <<CONF
Out $pdf_dir
AnonDirName $pdf_dir
Spool $dir/cups-pdf-spool
Log $dir/log
Grp root
Label 1
UserUMask 0022
CONF
  unshare --mount --propagation private sh -c \
    'mount --bind "$1/cups-pdf.conf" /etc/cups/cups-pdf.conf &&
     exec cupsd -f -c "$1/conf/cupsd.conf" -s "$1/conf/cups-files.conf"' \
    sh "$dir" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  pid=$!
  export TOVIK_CUPS_DIR=$dir
  tovik_on_exit "tovik_stop_private_printer $pid"
  export CUPS_SERVER="$dir/cups.sock"
  # No user's or system's choice of printer applies inside the test run.
  unset LPDEST PRINTER
  for ((tries = 0; tries < 100; tries++)); do
    tovik_cups_running && break
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if ! tovik_cups_running; then
    echo "wine-env: the private cupsd did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    return 1
  fi
  ppd=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ { print $1; exit }' || true)
  if [[ -z "$ppd" ]]; then
    echo "wine-env: no cups-pdf driver (package printer-driver-cups-pdf)" >&2
    return 1
  fi
  # (lpadmin warns that printer drivers are deprecated; the queue works.)
  lpadmin -p PDF -E -v cups-pdf:/ -m "$ppd" 2>/dev/null
  lpadmin -d PDF
  TOVIK_PDF_DIR=$pdf_dir
  export TOVIK_PDF_DIR
}

tovik_stop_private_printer() {
  local pid=$1 tries
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -n "${TOVIK_CUPS_DIR:-}" && "$TOVIK_CUPS_DIR" == /tmp/tovik-cups.* ]]; then
    rm -rf "$TOVIK_CUPS_DIR"
  fi
  unset TOVIK_CUPS_DIR CUPS_SERVER
}

# lpstat -r answers 0 either way; its text tells. Asks the server CUPS_SERVER names.
tovik_cups_running() {
  [[ "$(lpstat -r 2>/dev/null || true)" == "scheduler is running" ]]
}
