#!/usr/bin/env bash
# Builds everything and runs every test: the native tests (with sanitizers) and then,
# in a fresh Wine prefix on one Xvfb display with a PDF printer, the Windows tests.
# Exits non-zero when any build or test failed.
# Leaves the machine as it found it: the display, the printer (a private CUPS, see
# tools/wine-env.sh) and the wineserver are its own, and all of them are stopped when it
# ends, also when it fails or is interrupted. The system's CUPS is never used.
# TOVIK_BUILD_DIR builds and runs somewhere else than build/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}
export TOVIK_BUILD_DIR=$build_dir
started=$SECONDS
failures=()

step() {
  echo
  echo "=== $* ($((SECONDS - started)) s)"
}

step "setup"
bash "$root/tools/setup.sh"

step "host build (sanitizers on)"
TOVIK_SANITIZE=1 bash "$root/tools/build.sh" host || failures+=("host build")

step "host tests"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
mkdir -p "$build_dir/host" "$build_dir/windows"
host_log="$build_dir/host/test-summary.txt"
ctest --test-dir "$build_dir/host" --output-on-failure -j"$jobs" --timeout 300 \
  </dev/null 2>&1 | tee "$host_log" || failures+=("host tests")

# --- Fuzzing: every reader of outside input for a bounded time (about a minute) ---
step "fuzz targets (clang, sanitizers on)"
bash "$root/tools/fuzz.sh" </dev/null || failures+=("fuzz")

step "windows build"
bash "$root/tools/build.sh" windows || failures+=("windows build")

step "wine session"
source "$root/tools/wine-env.sh"
# A display of its own: the tests must not run on (or be disturbed by) a desktop in use.
unset DISPLAY
tovik_start_display
# The printer first: a prefix made while another CUPS answered would list its printers.
if ! tovik_start_private_printer "$TOVIK_WINE_DIR/test-pdf"; then
  if [[ $(id -u) -eq 0 ]]; then
    failures+=("printer setup")
  fi
fi
tovik_fresh_prefix "$TOVIK_TEST_PREFIX"
# One wineserver for the whole run, so each test's start does not pay for another.
wineserver -p </dev/null >/dev/null 2>&1
tovik_on_exit "wineserver -k 2>/dev/null; wineserver -w 2>/dev/null"
echo "DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX CUPS_SERVER=${CUPS_SERVER:-} TOVIK_PDF_DIR=${TOVIK_PDF_DIR:-}"

# --- Faults: a small file system of its own for the full-disk case under Wine (root only) ---
small_disk="$build_dir/wine/small-disk"
if [[ $(id -u) -eq 0 ]] && mkdir -p "$small_disk" &&
  mount -t tmpfs -o size=256k tmpfs "$small_disk" 2>/dev/null; then
  export TOVIK_SMALL_DISK=$small_disk
  tovik_on_exit "umount '$small_disk' 2>/dev/null"
fi

step "windows tests (serial)"
win_log="$build_dir/windows/test-summary.txt"
# Serial: the Wine tests share one desktop, one clipboard and one foreground window.
ctest --test-dir "$build_dir/windows" --output-on-failure --timeout 600 \
  </dev/null 2>&1 | tee "$win_log" || failures+=("windows tests")

step "summary"
for log in "$host_log" "$win_log"; do
  echo "$(basename "$(dirname "$log")"): $(grep -E 'tests passed|No tests were found' "$log" || echo 'no result')"
  sed -n '/^The following tests FAILED:/,/^Errors while running CTest/p' "$log" | grep -E '^\s+[0-9]+ - ' || true
done
echo "total time: $((SECONDS - started)) s"
if ((${#failures[@]})); then
  printf 'FAILED: %s\n' "${failures[@]}"
  exit 1
fi
echo "all builds and tests passed"
