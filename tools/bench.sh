#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs them; they print their figures and
# judge nothing (CI does not run them).
#   - the native Google Benchmark programs (build/bench), among them Report_bench: a
#     general time report over logs of 100,000 and 1,000,000 entries of 50 projects,
#     with the time per report, entries per second and its ratio to reading the file;
#   - the clipboard capture of the real tovik.exe under Wine at 10, 1,000 and 10,000
#     history entries (build/bench-windows), on an Xvfb display and in a Wine prefix of
#     its own, both stopped or removed again when it ends.
# bench.sh [native|capture] runs only one of them, bench.sh report only Report_bench.
# TOVIK_BUILD_DIR as for tools/build.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}
export TOVIK_BUILD_DIR=$build_dir
what=${1:-all}
bash "$root/tools/setup.sh"

if [[ "$what" == all || "$what" == native || "$what" == report ]]; then
  cmake -S "$root" -B "$build_dir/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir/bench" -j"$(nproc)"
  for bench in "$build_dir"/bench/tests/*_bench; do
    [[ "$what" == report && "$(basename "$bench")" != Report_bench ]] && continue
    echo "=== $(basename "$bench")"
    "$bench"
  done
fi

if [[ "$what" == all || "$what" == capture ]]; then
  cmake -S "$root" -B "$build_dir/bench-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$build_dir/bench-windows" -j"$(nproc)" --target capture_bench
  source "$root/tools/wine-env.sh"
  unset DISPLAY
  tovik_start_display
  tovik_fresh_prefix "$TOVIK_WINE_DIR/bench-prefix"
  tovik_on_exit "wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf '$WINEPREFIX'"
  echo "=== clipboard capture of tovik.exe under Wine (time from the copy until the clip box lists it)"
  wine "$build_dir/bench-windows/bin/capture_bench.exe" 10 1000 10000
fi
