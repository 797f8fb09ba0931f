#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the two REUSE lines (SPDX-FileCopyrightText and SPDX-License-Identifier) at the head of
every file git tracks that has none, in the file's comment style, after a "#!" line or an XML
declaration. Files that cannot carry them are named in .reuse/dep5 and left alone; a file of a
kind this script does not know is named, and the script ends with status 1.

    tools/spdx_headers.py          # add the lines where they are missing
    tools/spdx_headers.py --check  # only name the files without them (status 1 if any)
"""
import fnmatch
import pathlib
import subprocess
import sys

# Spelled in two parts, so that REUSE does not take these strings for this file's own lines.
SPDX = "SPDX-"
COPYRIGHT = SPDX + "FileCopyrightText: 2026 The Lumaq developers"
LICENCE = SPDX + "License-Identifier: GPL-3.0-or-later"
HASH = (".sh", ".py", ".cmake", ".cff", ".desktop", ".gitignore", ".clang-format", ".toml",
        ".yml", ".yaml", ".h2m")
HASH_NAMES = ("CMakeLists.txt", "run")
SLASH = (".cpp", ".h", ".h.in", ".cc", ".hpp")
MARKUP = (".xml", ".xml.in", ".md", ".html.in")
# Files REUSE reads for what they are: the licences themselves.
IGNORED = ("COPYING", "LICENSES/*", ".reuse/dep5")


def dep5_patterns(root):
    patterns, in_files = [], False
    for line in (root / ".reuse" / "dep5").read_text(encoding="utf-8").splitlines():
        if line.startswith("Files:"):
            in_files = True
            patterns += line[len("Files:"):].split()
        elif in_files and line.startswith(" "):
            patterns += line.split()
        else:
            in_files = False
    return patterns


def header(name):
    if name.endswith(SLASH):
        return f"// {COPYRIGHT}\n// {LICENCE}\n"
    if name.endswith(HASH) or name in HASH_NAMES:
        return f"# {COPYRIGHT}\n# {LICENCE}\n"
    if name.endswith(MARKUP):
        return f"<!-- {COPYRIGHT}\n     {LICENCE} -->\n"
    return None


def main():
    check = "--check" in sys.argv[1:]
    root = pathlib.Path(subprocess.check_output(["git", "rev-parse", "--show-toplevel"],
                                                text=True).strip())
    files = subprocess.check_output(["git", "ls-files"], cwd=root, text=True).splitlines()
    patterns = dep5_patterns(root) + list(IGNORED)
    missing, unknown = [], []
    for relative in files:
        if any(fnmatch.fnmatch(relative, pattern) for pattern in patterns):
            continue
        path = root / relative
        text = path.read_text(encoding="utf-8")
        if SPDX + "License-Identifier:" in text:
            continue
        lines = header(path.name)
        if lines is None:
            unknown.append(relative)
            continue
        missing.append(relative)
        if check:
            continue
        head, rest = "", text
        first_line_end = text.find("\n") + 1
        if text.startswith("#!") or text.startswith("<?xml"):
            head, rest = text[:first_line_end], text[first_line_end:]
        path.write_text(head + lines + rest, encoding="utf-8")
    for relative in missing:
        print(("no licence line: " if check else "added the licence lines: ") + relative)
    for relative in unknown:
        print(f"a file of a kind without a known comment style: {relative} (add it to "
              ".reuse/dep5 or give it its lines by hand)")
    return 1 if unknown or (check and missing) else 0


if __name__ == "__main__":
    sys.exit(main())
