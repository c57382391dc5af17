#!/usr/bin/env python3
"""check_zip.py ZIP BIN: the zip holds one folder Tovik with the program, its DLLs, the API
reference files of this build (the same bytes as in BIN) and a read-me with CR LF line ends."""
import os
import sys
import zipfile

PROGRAM_FILES = ["tovik.exe", "BELVANE.DLL", "TOVIKKEY.DLL", "Const.dat", "decs.Dat",
                 "ApiDecs.Txt"]


def main(zip_path, bin_dir):
    failures = []
    with zipfile.ZipFile(zip_path) as archive:
        names = sorted(n for n in archive.namelist() if not n.endswith("/"))
        expected = sorted("Tovik/" + n for n in PROGRAM_FILES + ["ReadMe.txt"])
        if names != expected:
            failures.append("files %s, expected %s" % (names, expected))
        for name in PROGRAM_FILES:
            with open(os.path.join(bin_dir, name), "rb") as built:
                if "Tovik/" + name in names and archive.read("Tovik/" + name) != built.read():
                    failures.append(name + " differs from the build's")
        if "Tovik/ReadMe.txt" in names:
            readme = archive.read("Tovik/ReadMe.txt")
            if not readme or readme.replace(b"\r\n", b"").count(b"\n") or b"\r\n" not in readme:
                failures.append("ReadMe.txt is not a text of CR LF lines")
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("zip OK: " + " ".join(names))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
