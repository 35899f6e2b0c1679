#!/usr/bin/env bash
# Timed-command benchmark: the peak memory (max RSS) and wall time of karuneo-admin create-data
# making a general data set of 1,000,000 journal entries, N times (each on a folder of its own).
# The goal: peak memory <= 256 MiB.
#
# Usage: bench/create_data_bench.sh [N]      (N = runs, default 3)
# Settings: BUILD_DIR (default build), BENCH_JOURNALS (default 1000000), BENCH_KEEP=1 keeps the
#           temp folder, BENCH_NO_BUILD=1 skips the build.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
build="${BUILD_DIR:-build}"
journals="${BENCH_JOURNALS:-1000000}"
goal_mib=256

[[ "${BENCH_NO_BUILD:-0}" == 1 ]] || cmake --build "$build" -j2 --target karuneo-admin >/dev/null
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is needed for the peak memory" >&2; exit 1; }

tmp=$(mktemp -d /tmp/karuneo-createbench.XXXXXX)
if [[ "${BENCH_KEEP:-0}" != 1 ]]; then trap 'rm -rf "$tmp"' EXIT; fi
export KARUNEO_DATA_ROOT="$tmp/root"
export KARUNEO_REGISTRY="$tmp/registry.ini"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$tmp/lock}"
mkdir -p "$FIREBIRD_LOCK"

kb=()
ns=()
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s%N)
  /usr/bin/time -f %M -o "$tmp/rss" "$build/karuneo-admin" create-data "$tmp/data$i" --kind general --year 2025 \
    --seed 7 --journals "$journals" >"$tmp/create$i.log" 2>&1 || { cat "$tmp/create$i.log" >&2; exit 1; }
  t1=$(date +%s%N)
  kb+=("$(tail -n1 "$tmp/rss")")
  ns+=("$((t1 - t0))")
  rm -rf "$tmp/data$i"  # a million entries take about 250 MB on disk
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
echo "runs: $runs, create-data --kind general --journals $journals"
echo "peak RSS (MiB): $(for k in "${kb[@]}"; do awk -v k="$k" 'BEGIN {printf "%.1f ", k / 1024}'; done)"
echo "wall time (s):  $(for n in "${ns[@]}"; do awk -v n="$n" 'BEGIN {printf "%.1f ", n / 1e9}'; done)"
awk -v k="$(median "${kb[@]}")" -v g="$goal_mib" 'BEGIN {
  m = k / 1024
  printf "median peak RSS %.1f MiB  (goal <= %d MiB: %s)\n", m, g, (m <= g) ? "met" : "missed"
}'
