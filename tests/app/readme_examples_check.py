#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the worked examples of README.md with the built lumaq-batch and compares what README
quotes with what the program gives, so that README cannot drift from the program.

    readme_examples_check.py LUMAQ_BATCH README.md EXAMPLES_DIR

Every lumaq-batch command of README's sh blocks runs, in order, in one temporary folder that
holds the example tables (lines with "..." are sketches, and commands of other programs are
left out, except GNU parallel on the emitted jobs); each must succeed. Then:
- a plain block right after an sh block (or after one paragraph ending in ":") quotes the
  output of that block's last command: each of its lines, "..." aside, must appear in that
  output, in order; a block of CSV rows quotes the start of the file the command wrote;
- the numbers in a command's trailing comment must appear in its output;
- the table of risks after the summary example is compared with that summary, and each row of
  the table of good and bad years with a run of its settings, rounded as README rounds them.
"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile


def blocks(readme):
    """README's fenced blocks: (kind, lines, the paragraphs between it and the block before)."""
    out, kind, lines, between = [], None, [], []
    for line in readme.splitlines():
        if kind is None and line.startswith("```"):
            kind, lines = line[3:].strip() or "plain", []
        elif kind is not None and line.startswith("```"):
            paragraphs = [p.strip() for p in "\n".join(between).split("\n\n") if p.strip()]
            out.append((kind, lines, paragraphs))
            kind, between = None, []
        elif kind is not None:
            lines.append(line)
        else:
            between.append(line)
    return out


def commands(lines):
    """The commands of an sh block, continuation lines joined: (command, trailing comment)."""
    out, pending = [], ""
    for line in lines:
        pending += line.rstrip()
        if pending.endswith("\\"):
            pending = pending[:-1] + " "
            continue
        out.append(pending)
        pending = ""
    result = []
    for command in out:
        text, _, comment = command.partition("  #")
        result.append((text.strip(), comment.strip()))
    # A comment line under a command goes on with its comment.
    merged = []
    for text, comment in result:
        if text.startswith("#") and merged:
            merged[-1] = (merged[-1][0], merged[-1][1] + " " + text.lstrip("# "))
        elif text:
            merged.append((text, comment))
    return merged


def runnable(command):
    first = command.split()[0]
    return ("..." not in command and (first == "lumaq-batch" or
                                      command.startswith("parallel -j2 < jobs.txt")))


def main():
    batch, readme_path, examples = map(pathlib.Path, sys.argv[1:4])
    readme = readme_path.read_text(encoding="utf-8")
    failures = []
    checked = 0
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        for table in examples.glob("*.lmq"):
            shutil.copy(table, folder)
        bin_dir = folder / "bin"
        bin_dir.mkdir()
        (bin_dir / "lumaq-batch").symlink_to(batch.resolve())
        env = dict(os.environ, PATH=f"{bin_dir}:{os.environ['PATH']}", LC_ALL="C.UTF-8")
        previous_sh = None
        summary = None
        for kind, lines, between in blocks(readme):
            if kind == "sh":
                previous_sh = None
                for command, comment in commands(lines):
                    if not runnable(command):
                        continue
                    run = subprocess.run(["bash", "-c", command], cwd=folder, env=env,
                                         capture_output=True, text=True, stdin=subprocess.DEVNULL)
                    checked += 1
                    if run.returncode != 0:
                        failures.append(f"{command}: status {run.returncode}: {run.stderr}")
                        continue
                    for number in re.findall(r"\d+\.\d+", comment):
                        checked += 1
                        if number not in run.stdout:
                            failures.append(f"{command}: README's comment says {number}, "
                                            "not in the output")
                    previous_sh = (command, run.stdout)
                    # The summary example's summary, before a later example writes its name.
                    if "--trajectories herd.csv" in command:
                        summary = json.loads((folder / "herd.json").read_text())
                continue
            if kind != "plain" or previous_sh is None:
                previous_sh = None
                continue
            if len(between) > 1 or (between and not between[-1].rstrip().endswith(":")):
                previous_sh = None
                continue
            command, output = previous_sh
            quoted = [line.rstrip() for line in lines if line.strip() not in ("", "...")]
            if quoted and quoted[0].startswith("press,"):
                written = re.search(r"--trajectories (\S+)", command).group(1)
                output = (folder / written).read_text()
            got = [line.rstrip() for line in output.splitlines()]
            at = 0
            for line in quoted:
                checked += 1
                while at < len(got) and got[at] != line:
                    at += 1
                if at == len(got):
                    failures.append(f"{command}: README quotes a line not in its output, or "
                                    f"out of order:\n  {line}")
                    break
            previous_sh = None

        # The table of risks of the summary example.
        result = summary["results"][0]
        curves = {"Extinct": result["extinct_by_year"],
                  "Below": result["quasi_extinction"]["by_year"]}
        row = re.compile(r"^\| (Extinct|Below) (?:\d+ females )?within (\d+) years"
                         r"[^|]*\| ([\d.]+) \| ([\d.]+) – ([\d.]+) \|$")
        table_rows = 0
        for line in readme.split("This run gives")[1].split("\n\n")[1].splitlines():
            match = row.match(line)
            if not match:
                continue
            table_rows += 1
            kind, year, estimate, low, high = match.groups()
            point = next(p for p in curves[kind] if p["year"] == int(year))
            for text, value in ((estimate, point["estimate"]), (low, point["ci95_low"]),
                                (high, point["ci95_high"])):
                checked += 1
                if f"{value:.3f}" != text:
                    failures.append(f"README's table: {line}: {text}, the summary {value:.3f}")
        if table_rows == 0:
            failures.append("README's table of risks after \"This run gives\" was not found")

        # The table of good and bad years: each row's settings, run as the example's run.
        settings_rows = 0
        seen, previous = [], []
        section = readme.split("## Good years and bad years")[1].split("\n## ")[0]
        for line in section.splitlines():
            match = re.match(r"^\| (.*) \| ([\d.]+) \| ([\d.]+) – ([\d.]+) \|$", line)
            if not match:
                continue
            settings_rows += 1
            cell, estimate, low, high = match.groups()
            options = " ".join(re.findall(r"`([^`]*)`", cell))
            if cell.startswith("the same with"):
                options = " ".join(previous + [options])
            elif cell.startswith("all of these"):
                options = " ".join(seen)
            if options and options not in seen:
                seen.append(options)
            previous = [options] if options else []
            run = subprocess.run(
                ["bash", "-c", "lumaq-batch --quiet --trials 1000 --years 100 --seed 2024 " +
                 options + " --summary years.json declining_herd.lmq"],
                cwd=folder, env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL)
            if run.returncode != 0:
                failures.append(f"README's years table: {cell}: status {run.returncode}: "
                                f"{run.stderr}")
                continue
            risk = json.loads((folder / "years.json").read_text())["results"][0][
                "extinction_probability"]
            for text, value in ((estimate, risk["estimate"]), (low, risk["ci95_low"]),
                                (high, risk["ci95_high"])):
                checked += 1
                if f"{value:.3f}" != text:
                    failures.append(f"README's years table: {line}: {text}, the run "
                                    f"{value:.3f}")
        if settings_rows == 0:
            failures.append("README's table of good and bad years was not found")

    for failure in failures:
        print(f"readme_examples_check: {failure}")
    print(f"README's examples: {checked - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
