#!/usr/bin/env bash
# Starts or stops a one-node Slurm (munged, slurmctld, slurmd as root) in FOLDER, from the
# project's own configuration. "start" exits 77 with one line saying why when this machine
# cannot run it; "env" prints what a client needs (SLURM_CONF).
#   single-node-slurm.sh start|stop FOLDER
set -uo pipefail
action=$1
dir=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "Slurm не запущен: $*"; exit 77; }

stop() {
  for daemon in slurmd slurmctld munged; do
    [ -f "$dir/$daemon.pid" ] && kill "$(cat "$dir/$daemon.pid")" 2>/dev/null
  done
  sleep 0.5
  for daemon in slurmd slurmctld munged; do
    [ -f "$dir/$daemon.pid" ] && kill -9 "$(cat "$dir/$daemon.pid")" 2>/dev/null
    rm -f "$dir/$daemon.pid"
  done
  return 0
}

if [ "$action" = stop ]; then stop; exit 0; fi

for program in munged slurmctld slurmd sbatch sinfo; do
  command -v "$program" >/dev/null || PATH=$PATH:/usr/sbin
  command -v "$program" >/dev/null || skip "нет программы $program (пакеты slurm-wlm и munge)"
done
[ "$(id -u)" -eq 0 ] || skip "демоны Slurm запускаются от root"

mkdir -p "$dir/state" "$dir/spool"
host=$(hostname -s)
# Ports of our own, away from a Slurm the machine may already run.
port=$((20000 + RANDOM % 20000))
sed -e "s|@DIR@|$dir|g" -e "s|@HOST@|$host|g" -e "s|@PORT@|$port|g" -e "s|@PORT2@|$((port + 1))|g" \
  -e "s|@CPUS@|$(nproc)|g" "$here/slurm.conf.in" >"$dir/slurm.conf"
export SLURM_CONF=$dir/slurm.conf

# munged with a key and a socket of its own.
head -c 1024 /dev/urandom >"$dir/munge.key"
chmod 400 "$dir/munge.key"
munged --force --key-file="$dir/munge.key" --socket="$dir/munge.socket" \
  --pid-file="$dir/munged.pid" --log-file="$dir/munged.log" --seed-file="$dir/munged.seed" ||
  skip "munged не запускается ($(tail -n 1 "$dir/munged.log" 2>/dev/null))"

slurmctld -f "$SLURM_CONF" >/dev/null 2>&1 || { stop; skip "slurmctld не запускается ($(tail -n 1 "$dir/slurmctld.log" 2>/dev/null))"; }
slurmd -f "$SLURM_CONF" >/dev/null 2>&1 || { stop; skip "slurmd не запускается ($(tail -n 1 "$dir/slurmd.log" 2>/dev/null))"; }

for _ in $(seq 1 60); do
  state=$(sinfo -h -N -o %t 2>/dev/null | head -n 1)
  case "$state" in idle*|mix*|alloc*) exit 0 ;; esac
  sleep 0.5
done
last=$(tail -n 1 "$dir/slurmd.log" 2>/dev/null)
stop
skip "узел не готов за 30 с (состояние ${state:-нет}; $last)"
