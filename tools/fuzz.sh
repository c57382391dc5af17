#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a bounded time, starting from
# its seed inputs in tests/fuzz/corpus/<target>/. Prints one table: target,
# seconds, executions, crashes. Exits non-zero when a target crashed (its
# input is kept in the artifacts folder named in the table) or a build failed.
#
#   bash tools/fuzz.sh                 about a minute in all, as CI runs it
#   bash tools/fuzz.sh 600             ten minutes per target
#   bash tools/fuzz.sh 600 send_keys   only the targets named
#
# TOVIK_BUILD_DIR builds in <dir>/fuzz instead of build/fuzz. The seed corpora
# in the repository are only read; what a run finds stays in <build>/fuzz/work.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}/fuzz
seconds=${1:-6}  # twelve targets: about a minute in all
shift || true
jobs=$(nproc)

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "usage: $0 [seconds per target] [target...]" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DTOVIK_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j"$jobs" --target fuzz_all

if (($# > 0)); then
  targets=("$@")
else
  targets=()
  for dir in "$root"/tests/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

# Leaks are reported by AddressSanitizer at the end of each input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

rows=()
failed=0
for target in "${targets[@]}"; do
  program="$build_dir/tests/fuzz/fuzz_$target"
  seeds="$root/tests/fuzz/corpus/$target"
  if [[ ! -x "$program" || ! -d "$seeds" ]]; then
    rows+=("$target|-|-|no such target")
    failed=1
    continue
  fi
  work="$build_dir/work/$target"
  artifacts="$build_dir/artifacts/$target"
  log="$build_dir/work/$target.log"
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts"
  # New inputs go to the first folder (the work folder); the seeds are read only.
  status=0
  "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$(find "$artifacts" -type f | wc -l)
  if ((status != 0 && crashes == 0)); then
    crashes="1 (exit $status, see $log)"
  fi
  if [[ "$crashes" != 0 ]]; then
    failed=1
    crashes="$crashes: $artifacts"
  fi
  rows+=("$target|$seconds|${executions:-?}|$crashes")
done

echo
printf '%-18s %8s %12s  %s\n' target seconds executions crashes
for row in "${rows[@]}"; do
  IFS='|' read -r target secs executions crashes <<<"$row"
  printf '%-18s %8s %12s  %s\n' "$target" "$secs" "$executions" "$crashes"
done
exit "$failed"
