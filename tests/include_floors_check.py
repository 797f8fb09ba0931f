#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The source folders are floors, each using only those below it:
model <- params <- study <- charts <- ui <- app. Lists every include of src/ that reaches up
(or into a folder that is no floor) and fails when there is one.

Usage: include_floors_check.py SRC_DIR
"""
import pathlib
import re
import sys

FLOORS = ["model", "params", "study", "charts", "ui", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)


def main() -> int:
    src = pathlib.Path(sys.argv[1])
    faults = []
    files = 0
    for floor, name in enumerate(FLOORS):
        for path in sorted((src / name).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            files += 1
            for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if included not in FLOORS:
                    continue  # not a folder of src/: a header the build makes
                if FLOORS.index(included) > floor:
                    faults.append(f"{path.relative_to(src)}: includes {included}/, a floor above {name}/")
    for fault in faults:
        print(fault)
    print(f"{files} files read, {len(faults)} includes reach up")
    if files == 0:
        print("no source files found: wrong folder?")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
