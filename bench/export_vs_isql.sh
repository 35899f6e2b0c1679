#!/usr/bin/env bash
# Timed-command benchmark: karuneo-export on a general data set of 100,000 journal entries against
# isql-fb running the SELECT statements the export runs (bench/export_queries.sql) on the same
# database file. Both are timed as whole processes, N times each, interleaved so that a noisy
# neighbour hurts both alike. The goal: the export's median within 1.5x of the bare queries.
#
# Usage: bench/export_vs_isql.sh [N]      (N = runs of each, default 7)
# Settings: BUILD_DIR (default build), BENCH_JOURNALS (default 100000), BENCH_KEEP=1 keeps the temp folder.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
runs="${1:-7}"
build="${BUILD_DIR:-build}"
journals="${BENCH_JOURNALS:-100000}"

cmake --build "$build" -j2 --target karuneo-admin karuneo-export >/dev/null

tmp=$(mktemp -d /tmp/karuneo-bench.XXXXXX)
if [[ "${BENCH_KEEP:-0}" != 1 ]]; then trap 'rm -rf "$tmp"' EXIT; fi
# Local settings and the registry stay inside the temp folder.
export KARUNEO_DATA_ROOT="$tmp/root"
export KARUNEO_REGISTRY="$tmp/registry.ini"

echo "creating a general data set of $journals journal entries in $tmp"
"$build/karuneo-admin" init-system "$tmp/system" --slots 2 >/dev/null
"$build/karuneo-admin" create-data "$tmp/data" --kind general --year 2025 --seed 7 --journals "$journals" \
  --system "$tmp/system" >/dev/null
db="$tmp/data/qxacc.fdb"
[[ -f "$db" ]] || { echo "no user database in $tmp/data" >&2; exit 1; }

run_export() {
  "$build/karuneo-export" --data "$tmp/data" --out "$tmp/out.xml" --breakdowns >/dev/null 2>"$tmp/export.log"
}
run_isql() {
  isql-fb -q -ch UTF8 "$db" -i "$repo/bench/export_queries.sql" >/dev/null
}

# One untimed run of each: the first opening of a fresh file pays for the page cache.
run_export
run_isql

now() { date +%s%N; }
export_ns=()
isql_ns=()
for ((i = 0; i < runs; i++)); do
  t0=$(now); run_export; t1=$(now)
  export_ns+=($((t1 - t0)))
  t0=$(now); run_isql; t1=$(now)
  isql_ns+=($((t1 - t0)))
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }
ms() { awk -v n="$1" 'BEGIN {printf "%.1f", n / 1e6}'; }

me=$(median "${export_ns[@]}")
mi=$(median "${isql_ns[@]}")
echo "runs: $runs each, $journals journal entries"
echo "karuneo-export  median $(ms "$me") ms   (all: $(for n in "${export_ns[@]}"; do printf '%s ' "$(ms "$n")"; done)ms)"
echo "isql-fb queries median $(ms "$mi") ms   (all: $(for n in "${isql_ns[@]}"; do printf '%s ' "$(ms "$n")"; done)ms)"
awk -v e="$me" -v q="$mi" 'BEGIN {
  r = e / q
  printf "ratio export / queries: %.2f  (goal <= 1.50: %s)\n", r, (r <= 1.5) ? "met" : "missed"
}'
