#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of lumaq-batch as bash runs it: every option of --help, and for a value
# the files of its kind, the table's rows, or nothing for what the user types.
#   batch_completion_test.sh LUMAQ_BATCH COMPLETION_SCRIPT
set -euo pipefail
batch=$(realpath "$1")
script=$(realpath "$2")
# The script must load in a plain bash and define the completion, or every case below fails.
bash -c 'source "$1" && complete -p lumaq-batch' _ "$script" >/dev/null ||
  { echo "FAILED: $script does not set up the completion of lumaq-batch"; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/runs"
touch "$folder"/{herd.lmq,herd.csv,herd.json,risk.svg,risk.png,study.html,notes.txt}

failed=0
# expect "OFFERS" WORD...: what bash offers for the last WORD after "lumaq-batch", sorted and
# blank-separated.
expect() {
  local wanted=$1 offers
  shift
  offers=$(cd "$folder" && bash -c 'source "$1"; shift; COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _lumaq_batch; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$script" lumaq-batch "$@" | sed '/^$/d' | LC_ALL=C sort | paste -sd ' ' -)
  if [[ "$offers" == "$wanted" ]]; then
    echo "ok: lumaq-batch $* -> $offers"
  else
    echo "FAILED: lumaq-batch $*"
    echo "  expected: $wanted"
    echo "  offered:  $offers"
    failed=1
  fi
}

# The options: exactly those that --help lists, long and short.
help_options=$("$batch" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | tr -d ',' | tr -s ' ' '\n' |
  sed '/^$/d' | LC_ALL=C sort | paste -sd ' ' -)
expect "$help_options" -
expect "--trajectories --trials --trials-csv" --tr
expect "--plot-risk --plot-size --plot-sweep --plot-trajectories" --plot-

# A file of the option's kind (or a folder to look into).
expect "herd.lmq runs" --save ''
expect "herd.csv runs" --trajectories ''
expect "herd.json runs" --summary ''
expect "risk.png risk.svg runs" --plot-risk ''
expect "risk.png risk.svg runs" --plot-trajectories r
expect "runs study.html" --report ''
expect "herd.csv" --sweep-csv h
expect "herd.csv runs" --merge-summaries ''
# The same after "=", which bash makes a word of its own.
expect "herd.lmq runs" --save '=' ''
expect "herd.json" --summary '=' h
expect "runs study.html" --report '='

# The rows of the table, and nothing for a number or a text.
expect "added: births: females: natural:" --set ''
expect "births:" --sweep b
expect "" --years ''
expect "" -j ''
expect "" --seed 1

# The FILEs: parameter files, or with --merge-summaries the summaries.
expect "herd.lmq runs" ''
expect "herd.lmq" --years 10 --quiet h
expect "herd.json runs" --merge-summaries sweep.csv ''

exit $failed
