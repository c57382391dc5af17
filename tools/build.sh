#!/usr/bin/env bash
# Configures and builds Tovik: build.sh [host|windows|all] (default all).
#   host:    build/host, g++, the portable code and the native tests;
#            TOVIK_SANITIZE=1 builds it with AddressSanitizer and UBSan.
#   windows: build/windows, mingw-w64, tovik.exe, BELVANE.DLL, peers, Wine tests.
# TOVIK_BUILD_DIR puts both somewhere else than build/ (its host/ and windows/).
# Builds as much as it can and exits non-zero when anything failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TOVIK_BUILD_DIR:-"$root/build"}
what=${1:-all}
jobs=$(nproc)

build_host() {
  local sanitize=OFF
  [[ "${TOVIK_SANITIZE:-0}" == 1 ]] && sanitize=ON
  cmake -S "$root" -B "$build_dir/host" -G Ninja -DTOVIK_SANITIZE="$sanitize" >/dev/null
  cmake --build "$build_dir/host" -j"$jobs" -- -k 0
}

build_windows() {
  cmake -S "$root" -B "$build_dir/windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$build_dir/windows" -j"$jobs" -- -k 0
}

case "$what" in
  host) build_host ;;
  windows) build_windows ;;
  all)
    status=0
    build_host || status=1
    build_windows || status=1
    exit "$status"
    ;;
  *)
    echo "usage: $0 [host|windows|all]" >&2
    exit 2
    ;;
esac
