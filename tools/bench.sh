#!/usr/bin/env bash
# Builds the benchmarks with optimisation (build/bench) and runs them; they
# print their figures and judge nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/bench" --target TimeLog_bench -j"$(nproc)"
"$root/build/bench/tests/TimeLog_bench" "$@"
