#!/usr/bin/env bash
# Timed-command benchmark: karuneo-export on a general data set of 100,000 journal entries against
# isql-fb running the statements the export itself runs, on the same database file. The statement
# list is taken from an engine trace of an export of this very data set (bench/export_statements.sh)
# and checked against bench/export_queries.sql, so the two sides always do the same reading.
# Both are timed as whole processes, in N pairs (one export and one isql run each, their order
# alternating from pair to pair); the ratio is taken within each pair and its median reported.
# The goal: export <= 1.2x the bare statements.
#
# Usage: bench/export_vs_isql.sh [N]      (N = pairs, default 11)
# Settings: BUILD_DIR (default build), BENCH_JOURNALS (default 100000), BENCH_KEEP=1 keeps the temp
#           folder, BENCH_NO_BUILD=1 skips the build, BENCH_ALLOW_DRIFT=1 times even when the
#           checked-in list differs from the traced one.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-11}"
build="${BUILD_DIR:-build}"
journals="${BENCH_JOURNALS:-100000}"
goal=1.2

[[ "${BENCH_NO_BUILD:-0}" == 1 ]] || cmake --build "$build" -j2 --target karuneo-admin karuneo-export >/dev/null

tmp=$(mktemp -d /tmp/karuneo-bench.XXXXXX)
if [[ "${BENCH_KEEP:-0}" != 1 ]]; then trap 'rm -rf "$tmp"' EXIT; fi
# Local settings, the registry and the engine's lock files stay inside the temp folder.
export KARUNEO_DATA_ROOT="$tmp/root"
export KARUNEO_REGISTRY="$tmp/registry.ini"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$tmp/lock}"
mkdir -p "$FIREBIRD_LOCK"

echo "creating a general data set of $journals journal entries in $tmp"
"$build/karuneo-admin" init-system "$tmp/system" --slots 2 >"$tmp/admin.log" 2>&1
"$build/karuneo-admin" create-data "$tmp/data" --kind general --year 2025 --seed 7 --journals "$journals" \
  --system "$tmp/system" >>"$tmp/admin.log" 2>&1 || { cat "$tmp/admin.log" >&2; exit 1; }
db="$tmp/data/qxacc.fdb"
[[ -f "$db" ]] || { echo "no user database in $tmp/data" >&2; exit 1; }

# CPU time (user + system, to the millisecond) of each run beside its wall time: on a shared
# machine it shows the work done, which waiting for a processor does not change.
cpu_file="$tmp/cpu"
timed() {
  local TIMEFORMAT='%3U %3S'
  { time "$@" 2>&3; } 3>&2 2>"$cpu_file"
}
cpu_ms() { awk '{printf "%.0f", ($1 + $2) * 1000}' "$cpu_file"; }

run_export() {
  timed "$build/karuneo-export" --data "$tmp/data" --out "$tmp/out.xml" --breakdowns >/dev/null 2>"$tmp/export.log" ||
    { echo "the export failed:" >&2; cat "$tmp/export.log" >&2; exit 1; }
}
run_isql() {
  timed isql-fb -q -ch UTF8 "$db" -i "$tmp/statements.sql" >/dev/null 2>"$tmp/isql.log" ||
    { echo "isql-fb failed:" >&2; cat "$tmp/isql.log" >&2; exit 1; }
  if [[ -s "$tmp/isql.log" ]]; then echo "isql-fb reported errors:" >&2; cat "$tmp/isql.log" >&2; exit 1; fi
}

# The first export of a new data set stores the defaults of settings it lacks; every later one
# only reads. The list is traced from such a later export (which also warms the page cache).
run_export
bench/export_statements.sh "$build" "$tmp/data" "$tmp/statements.sql"
source bench/statement_list.sh
if ! compare_statement_lists "$tmp/statements.sql" 0; then
  [[ "${BENCH_ALLOW_DRIFT:-0}" == 1 ]] || exit 1
  echo "timing against the traced list anyway (BENCH_ALLOW_DRIFT=1)"
fi

run_isql

now() { date +%s%N; }
export_ns=()
isql_ns=()
ratios=()
cpu_ratios=()
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    t0=$(now); run_export; t1=$(now); ec=$(cpu_ms); run_isql; t2=$(now); qc=$(cpu_ms)
    e=$((t1 - t0)); q=$((t2 - t1))
  else
    t0=$(now); run_isql; t1=$(now); qc=$(cpu_ms); run_export; t2=$(now); ec=$(cpu_ms)
    q=$((t1 - t0)); e=$((t2 - t1))
  fi
  export_ns+=("$e")
  isql_ns+=("$q")
  ratios+=("$(awk -v e="$e" -v q="$q" 'BEGIN {printf "%.4f", e / q}')")
  cpu_ratios+=("$(awk -v e="$ec" -v q="$qc" 'BEGIN {printf "%.4f", (q > 0) ? e / q : 0}')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ms() { awk -v n="$1" 'BEGIN {printf "%.1f", n / 1e6}'; }

me=$(median "${export_ns[@]}")
mi=$(median "${isql_ns[@]}")
mr=$(median "${ratios[@]}")
echo "pairs: $runs, $journals journal entries, $(statements_of "$tmp/statements.sql" | grep -c ';$') statements"
echo "karuneo-export  median $(ms "$me") ms   (all: $(for n in "${export_ns[@]}"; do printf '%s ' "$(ms "$n")"; done)ms)"
echo "isql-fb         median $(ms "$mi") ms   (all: $(for n in "${isql_ns[@]}"; do printf '%s ' "$(ms "$n")"; done)ms)"
echo "ratio per pair: ${ratios[*]}"
echo "CPU time (user + system) ratio per pair: ${cpu_ratios[*]}"
awk -v c="$(median "${cpu_ratios[@]}")" 'BEGIN {printf "median CPU time ratio: %.2f\n", c}'
awk -v r="$mr" -v g="$goal" 'BEGIN {
  printf "median ratio export / statements: %.2f  (goal <= %.2f: %s)\n", r, g, (r <= g) ? "met" : "missed"
}'
