#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A sweep run as a Slurm job array on a real one-node cluster, started in a temporary folder:
# munged with its own key and socket, slurmctld and slurmd on free ports with no cgroups and no
# accounting. Runs the script of `lumaq-batch --emit-jobs --slurm-array` and README's Slurm
# recipe with `sbatch --wait`, merges the summaries, and compares the CSVs with the in-process
# sweep byte for byte. Every daemon it started is stopped by its process id, whatever happens.
#
#   slurm_array_check.sh LUMAQ_BATCH EXAMPLE_TABLE README
#
# Exit status 77 (skipped, with the reason on standard output) where Slurm or munge is not
# installed (tools/install-deps.sh --cluster) or the test does not run as root, which slurmd
# needs to start jobs.
set -euo pipefail

batch=$(realpath "$1")
table=$(realpath "$2")
readme=$(realpath "$3")

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in munged mungekey slurmctld slurmd sbatch scontrol; do
  command -v "$tool" > /dev/null ||
    skip "$tool is not installed (tools/install-deps.sh --cluster installs Slurm and munge)"
done
[ "$(id -u)" -eq 0 ] || skip "slurmd needs root to start the jobs of a one-node cluster"

dir=$(mktemp -d "${TMPDIR:-/tmp}/lumaq_slurm.XXXXXX")
chmod 755 "$dir"  # munged wants the folders above its socket reachable by all
pids=()

# Stops every daemon started here by its process id, TERM first, KILL after 10 seconds.
stop_daemons() {
  local pid
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2> /dev/null; then
      echo "process $pid did not stop on TERM: killed"
      kill -KILL "$pid" 2> /dev/null || true
    fi
  done
  pids=()
}
finish() {
  local status=$?
  stop_daemons
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    for log in "$dir"/*.log; do
      [ -f "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }
    done
  fi
  rm -rf "$dir"
  exit "$status"
}
trap finish EXIT

# Starts a daemon in the foreground, in the background of this script, with its standard
# streams on a log and every other inherited descriptor closed (a daemon that kept the pipe of
# whoever reads this script's output would keep that reader waiting after the end).
start() {
  local name=$1
  shift
  (
    for fd in /proc/self/fd/*; do
      fd=${fd##*/}
      if [ "$fd" -gt 2 ] 2> /dev/null; then eval "exec $fd>&-" 2> /dev/null || true; fi
    done
    exec "$@"
  ) < /dev/null > "$dir/$name.log" 2>&1 &
  pids+=("$!")
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "gave up after $seconds s waiting for: $*"
  return 1
}

# A TCP port nobody listens on now.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# munge: its own key, socket, pid and seed files, all in the folder.
mkdir -p "$dir/munge"
chmod 755 "$dir/munge"
mungekey --create --keyfile="$dir/munge/munge.key" 2> /dev/null ||
  { dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none; }
chmod 400 "$dir/munge/munge.key"
socket="$dir/munge/munge.socket"
# --force: the temporary folder's parents may not suit munged's checks; --origin: the host
# name may not resolve.
start munged munged --foreground --force --key-file="$dir/munge/munge.key" \
  --socket="$socket" --pid-file="$dir/munge/munged.pid" --seed-file="$dir/munge/munged.seed" \
  --log-file="$dir/munged.file.log" --origin=127.0.0.1
wait_for 10 test -S "$socket"

host=$(hostname -s)
cpus=$(nproc)
ctld_port=$(free_port)
slurmd_port=$(free_port)
while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port=$(free_port); done
mkdir -p "$dir/state" "$dir/spool"
conf="$dir/slurm.conf"
cat > "$conf" << EOF
ClusterName=lumaqtest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.file.log
SlurmdLogFile=$dir/slurmd.file.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SwitchType=switch/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MinJobAge=5
SchedulerParameters=batch_sched_delay=0
NodeName=lumaqnode NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=lumaq Nodes=lumaqnode Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF="$conf"
start slurmctld slurmctld -D -c -f "$conf"
start slurmd slurmd -D -f "$conf" -N lumaqnode
wait_for 30 sh -c 'sinfo --noheader --states=idle --format=%N | grep -q lumaqnode'

# The batch program by its name, for README's recipe, and the example table.
mkdir -p "$dir/bin" "$dir/work"
ln -s "$batch" "$dir/bin/lumaq-batch"
export PATH="$dir/bin:$PATH"
cd "$dir/work"
cp "$table" population.lmq
export LC_ALL=C

# 1. The script --slurm-array writes, and the commands it prints.
lumaq-batch --sweep added:0-14=0,3,6,9 --years 40 --trials 300 --seed 7 --threshold 20 \
  --summary scenario.json --emit-jobs --slurm-array array.sh population.lmq > next.txt
grep -q '^#SBATCH --array=1-4$' array.sh
[ "$(head -n 1 next.txt)" = "sbatch --wait array.sh" ]
echo "running array.sh"
timeout 120 sbatch --quiet --wait array.sh
timeout 60 sh -c "$(sed -n 2p next.txt)"
lumaq-batch --sweep added:0-14=0,3,6,9 --years 40 --trials 300 --seed 7 --threshold 20 \
  --sweep-csv in_process.csv --quiet population.lmq > /dev/null
cmp scenario.csv in_process.csv
echo "array.sh: the merged summaries equal the in-process sweep"

# 2. README's recipe, as it stands there: the sh block that uses --slurm-array.
mkdir ../readme && cd ../readme
awk '/^```sh$/ { block = ""; inside = 1; next }
     /^```$/ { if (inside && block ~ /--slurm-array/) { printf "%s", block; exit } inside = 0 }
     inside { block = block $0 "\n" }' "$readme" > recipe.sh
grep -q 'sbatch --wait' recipe.sh
recipe_table=$(grep -o '[^ ]*\.lmq' recipe.sh | head -n 1)
cp "$table" "$recipe_table"
sweep=$(grep -o -- '--sweep [^ ]*' recipe.sh | head -n 1)
years=$(grep -o -- '--years [0-9]*' recipe.sh | head -n 1)
trials=$(grep -o -- '--trials [0-9]*' recipe.sh | head -n 1)
seed=$(grep -o -- '--seed [0-9]*' recipe.sh | head -n 1)
csv=$(grep -o -- '--merge-summaries [^ ]*' recipe.sh | head -n 1)
csv=${csv#--merge-summaries }
echo "running README's recipe"
timeout 300 sh -e recipe.sh > /dev/null
# shellcheck disable=SC2086  # each holds an option and its value
lumaq-batch $sweep $years $trials $seed --sweep-csv in_process.csv --quiet "$recipe_table" \
  > /dev/null
cmp "$csv" in_process.csv
echo "README's recipe: the merged summaries equal the in-process sweep"

stop_daemons
echo "every daemon started here has stopped"
