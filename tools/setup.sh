#!/usr/bin/env bash
# Installs the packages that building and testing Tovik need, when they are missing.
# Quick when everything is there already: one dpkg query, no network.
set -euo pipefail

packages=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix
  wine wine64 fonts-wine
  xvfb x11-utils imagemagick
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  util-linux mount
  clang-format
  # The API reference file generator and the Windows package (installer and zip).
  python3 nsis zip
  # The fuzz targets (tools/fuzz.sh): clang with libFuzzer and the sanitizer runtimes.
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
else
  sudo_cmd=()
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
