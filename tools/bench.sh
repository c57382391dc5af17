#!/usr/bin/env bash
# Builds the benchmarks with optimisation, runs them and prints one table: each row a
# measure, the median of several runs of Tovik and of its floor or peer, measured side
# by side in the same run, and their ratio. It judges nothing (CI does not run it).
#   - native (Google Benchmark programs of tests/benchmarks, built in <build>/bench):
#     time log open + close, the general and detailed reports, the backup's copy of a
#     1 GiB file and the constants file of the API browser, against reading and writing
#     the same bytes, `wc -l`, `cp`, and Timewarrior's `timew` on as many intervals, and the
#     clipboard history's model (capture at 1,000 and 10,000 entries, heap of large texts);
#   - wine (programs of tools/*_bench, built in <build>/bench-windows, run on an Xvfb
#     display and in a Wine prefix of their own, both stopped or removed again when it
#     ends): start-up until the toolbar is visible against notepad.exe, an IDE command
#     from the click until the stand-in IDE has carried it out against bringing it
#     forward and one bare SendInput, and the clipboard capture at 10, 1,000 and 10,000
#     entries and the memory of 10,000 texts of 24 KB.
# bench.sh [all|native|wine|report|capture|startup|ide] runs only a part; report and
# capture name one program each. TOVIK_BUILD_DIR as for tools/build.sh.
# Timewarrior is installed here when it is missing: only the benchmarks need it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}
export TOVIK_BUILD_DIR=$build_dir
what=${1:-all}
bash "$root/tools/setup.sh"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

if ! command -v timew >/dev/null && [[ "$what" == all || "$what" == native || "$what" == report ]]; then
  echo "bench: installing timewarrior"
  sudo_cmd=(); [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q timewarrior >/dev/null ||
    echo "bench: timewarrior could not be installed; its rows are left out"
fi

native=()
case "$what" in
  all | native) native=(TimeLog_bench Report_bench CopyOneFile_bench CodeLib_bench ClipHistory_bench) ;;
  report) native=(Report_bench) ;;
esac
if ((${#native[@]})); then
  cmake -S "$root" -B "$build_dir/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir/bench" -j"$(nproc)" --target "${native[@]}"
  for bench in "${native[@]}"; do
    echo "=== $bench"
    "$build_dir/bench/tests/$bench" --benchmark_out="$results/$bench.json" \
      --benchmark_out_format=json
  done
fi

wine_benches=()
case "$what" in
  all | wine) wine_benches=(startup_bench ide_bench capture_bench) ;;
  capture | startup | ide) wine_benches=("${what}_bench") ;;
esac
if ((${#wine_benches[@]})); then
  cmake -S "$root" -B "$build_dir/bench-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
  # The programs they start are built too: a peer's folder may come later in the
  # configure order than the benchmark that needs it, so no target dependency is certain.
  cmake --build "$build_dir/bench-windows" -j"$(nproc)" --target "${wine_benches[@]}" \
    tovik BELVANE TOVIKKEY stand_in_ide
  source "$root/tools/wine-env.sh"
  unset DISPLAY
  tovik_start_display
  tovik_fresh_prefix "$TOVIK_WINE_DIR/bench-prefix"
  tovik_on_exit "wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf '$WINEPREFIX'; rm -rf '$results'"
  for bench in "${wine_benches[@]}"; do
    echo "=== $bench (under Wine)"
    wine "$build_dir/bench-windows/bin/$bench.exe" 2>&1 | grep -v '^[0-9a-f]*:fixme:' |
      tee "$results/$bench.rows" || echo "bench: $bench failed"
  done
fi

# The table: native rows from the programs' JSON counters ("tovik" and one
# "vs <what>" per floor or peer), Wine rows from the lines that begin with ROW.
python3 - "$results" <<'PY'
import json, pathlib, sys

# Rows in the order of the measures: time log, reports, backup, start-up, IDE
# command, constants file, clipboard history.
order = ["TimeLog_bench", "Report_bench", "CopyOneFile_bench", "startup_bench", "ide_bench",
         "CodeLib_bench", "ClipHistory_bench", "capture_bench"]
def rank(path):
    return order.index(path.stem) if path.stem in order else len(order)

rows = []
for path in sorted(pathlib.Path(sys.argv[1]).iterdir(), key=rank):
    if path.suffix == ".json":
        for b in json.loads(path.read_text()).get("benchmarks", []):
            measure = b.get("label") or b["name"]
            if b.get("error_occurred"):
                rows.append((measure, None, b.get("error_message", "failed"), None))
                continue
            for key, value in b.items():
                if key.startswith("vs "):
                    rows.append((measure, b["tovik"], key[3:], value))
    elif path.suffix == ".rows":
        for line in path.read_text().splitlines():
            fields = line.split("\t")
            if fields[0] == "ROW" and len(fields) == 5:
                rows.append((fields[1], float(fields[2]), fields[3], float(fields[4])))
if not rows:
    sys.exit(0)
w = max(len(r[0]) for r in rows)
p = max(len(r[2]) for r in rows)
print()
print(f"{'measure':<{w}}  {'tovik':>10}  {'compared with':<{p}}  {'it':>10}  {'ratio':>7}")
for measure, tovik, peer, value in rows:
    if tovik is None:
        print(f"{measure:<{w}}  {'-':>10}  {peer}")
        continue
    ratio = f"{tovik / value:.2f}x" if value else "-"
    print(f"{measure:<{w}}  {tovik:>10.4g}  {peer:<{p}}  {value:>10.4g}  {ratio:>7}")
PY
