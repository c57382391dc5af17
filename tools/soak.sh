#!/usr/bin/env bash
# The long soak of the real tovik.exe under Wine (tools/soak): 10,000 clipboard
# captures, 10,000 pauses and resumes of the clock and 1,000 openings of every window
# its toolbar shows and of every window shown from one of those (the report viewer, the
# code list, the API browsers, the form-size windows, the message box preview), in one
# run, with its handle, GDI-object and window counts and its working set at the start,
# after a first round and at the end, as one table. It runs
# on an Xvfb display and in a Wine prefix of its own, both stopped or removed again
# when it ends. Not part of tools/test.sh: it takes long.
#
#   bash tools/soak.sh                          the soak alone
#   bash tools/soak.sh CAPTURES PAUSES OPENINGS  other counts (e.g. 200 200 20)
#   bash tools/soak.sh all [SECONDS [C P O]]    first the fuzz targets (SECONDS each,
#                                                default 60) and the fault-injection
#                                                tests, then the soak; one table of all
#
# TOVIK_BUILD_DIR builds in <dir>/soak-windows (and <dir>/fuzz, <dir>/faults) instead
# of build/. Exits non-zero when a step failed or a count grew.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}
jobs=$(nproc)
status=0
rows=()

# "N cases run, N passed, N skipped" from a GoogleTest program's output.
test_counts() {
  local ran passed skipped
  ran=$(grep -c '^\[ RUN      \]' "$1" || true)
  passed=$(grep -c '^\[       OK \]' "$1" || true)
  # A skipped case's own line ends with its time; the summary names it once more.
  skipped=$(grep -cE '^\[  SKIPPED \] .* \([0-9]+ ms\)$' "$1" || true)
  echo "$ran cases run, $passed passed, $skipped skipped"
}

if [[ "${1:-}" == all ]]; then
  seconds=${2:-60}
  shift
  if (($# > 0)); then shift; fi
  fuzz_log=$(mktemp)
  TOVIK_BUILD_DIR=$build_dir bash "$root/tools/fuzz.sh" "$seconds" | tee "$fuzz_log" || status=1
  while read -r target secs executions crashes; do
    rows+=("fuzz $target|$executions executions in $secs s|crashes: $crashes")
  done < <(sed -n '/^target /,$p' "$fuzz_log" | tail -n +2)
  rm -f "$fuzz_log"

  cmake -S "$root" -B "$build_dir/faults" -G Ninja >/dev/null
  cmake --build "$build_dir/faults" -j"$jobs" --target faults_tests
  faults_log=$(mktemp)
  "$build_dir/faults/tests/faults_tests" | tee "$faults_log" || status=1
  kills=$(sed -n 's/^kill runs: //p' "$faults_log")
  rows+=("faults (native)|$(test_counts "$faults_log") (each over every file)|kill runs: ${kills:-0}")
  rm -f "$faults_log"
  if (($# != 3)); then set -- 10000 10000 1000; fi
fi

cmake -S "$root" -B "$build_dir/soak-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
wine_targets=()
if ((${#rows[@]} > 0)); then wine_targets=(faults_wine_tests file_holder); fi
cmake --build "$build_dir/soak-windows" -j"$jobs" --target soak tovik BELVANE TOVIKKEY \
  stand_in_ide "${wine_targets[@]}"
source "$root/tools/wine-env.sh"
unset DISPLAY
tovik_start_display
tovik_fresh_prefix "$TOVIK_WINE_DIR/soak-prefix"
tovik_on_exit "wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf '$WINEPREFIX'"

# With "all": the fault cases that need Windows' own file sharing (a file held open by
# another process) and a full disk (a small tmpfs mounted here, as root only).
if ((${#wine_targets[@]} > 0)); then
  small_disk="$build_dir/soak-windows/small-disk"
  if [[ $(id -u) -eq 0 ]] && mkdir -p "$small_disk" &&
    mount -t tmpfs -o size=256k tmpfs "$small_disk" 2>/dev/null; then
    export TOVIK_SMALL_DISK=$small_disk
    tovik_on_exit "umount '$small_disk' 2>/dev/null"
  fi
  wine_faults_log=$(mktemp)
  WINEDEBUG=${WINEDEBUG:--all} wine "$build_dir/soak-windows/bin/faults_wine_tests.exe" \
    --gtest_filter='HeldFile*:FullDisk*' | tr -d '\r' | tee "$wine_faults_log" || status=1
  rows+=("faults (Wine)|$(test_counts "$wine_faults_log") (held file, full disk)|")
  rm -f "$wine_faults_log"
fi
soak_log=$(mktemp)
# Lines that begin with "ROW" are for the table below.
WINEDEBUG=${WINEDEBUG:--all} wine "$build_dir/soak-windows/bin/soak.exe" "$@" | tr -d '\r' \
  >"$soak_log" || status=1
grep -v '^ROW' "$soak_log"

if ((${#rows[@]} > 0)); then
  while IFS=$'\t' read -r _ what start warm end growth; do
    rows+=("soak: $what|start $start, after round 1 $warm, end $end|growth $growth")
  done < <(grep '^ROW' "$soak_log")
  echo
  printf '%-30s %-44s %s\n' what figures result
  for row in "${rows[@]}"; do
    IFS='|' read -r what figures result <<<"$row"
    printf '%-30s %-44s %s\n' "$what" "$figures" "$result"
  done
fi
rm -f "$soak_log"
exit "$status"
