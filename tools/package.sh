#!/usr/bin/env bash
# Builds the Windows package: a per-user installer and a zip, both holding tovik.exe, its two
# DLLs, the API reference files (Const.dat, decs.Dat, ApiDecs.Txt) and a read-me.
#   build/windows/package/tovik-setup.exe   installs into C:\Tovik (packaging/tovik.nsi)
#   build/windows/package/tovik.zip         a folder Tovik to unpack into C:\
# TOVIK_BUILD_DIR puts the build somewhere else than build/.
# The build runs it as `package.sh --bin BIN --out OUT` to package what BIN holds into OUT.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if (($# == 0)); then
  build_dir=${TOVIK_BUILD_DIR:-"$root/build"}
  bash "$root/tools/setup.sh"
  bash "$root/tools/build.sh" windows
  # The build's tovik_package target comes back here with --bin and --out.
  cmake --build "$build_dir/windows" --target tovik_package
  echo "package: $build_dir/windows/package/tovik-setup.exe"
  echo "package: $build_dir/windows/package/tovik.zip"
  exit 0
fi

if (($# != 4)) || [[ "$1" != --bin || "$3" != --out ]]; then
  echo "usage: $0 [--bin BIN --out OUT]" >&2
  exit 2
fi
bin=$2
out=$4
stage="$out/Tovik"
rm -rf "$stage" "$out/tovik-setup.exe" "$out/tovik.zip"
mkdir -p "$stage"
trap 'rm -rf "$stage"' EXIT
for file in tovik.exe BELVANE.DLL TOVIKKEY.DLL Const.dat decs.Dat ApiDecs.Txt; do
  if [[ ! -f "$bin/$file" ]]; then
    echo "package: $bin/$file is missing" >&2
    exit 1
  fi
  cp "$bin/$file" "$stage/"
done
# The read-me with Windows line ends.
sed 's/\r*$/\r/' "$root/packaging/ReadMe.txt" >"$stage/ReadMe.txt"

makensis -V2 -DSTAGE="$stage" -DOUTFILE="$out/tovik-setup.exe" "$root/packaging/tovik.nsi"
# Stored times are the files' own, so the zip of the same build is the same zip.
(cd "$out" && zip -q -r -X tovik.zip Tovik)
