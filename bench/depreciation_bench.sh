#!/usr/bin/env bash
# Timed-command benchmark: what a large fixed-asset register costs the export. Two general data
# sets that differ only in their register (100 assets and 50,000 assets, same seed otherwise) are
# exported with the breakdown schedules as whole processes, in N pairs (one export of each, their
# order alternating from pair to pair). Within each pair the large export's wall time and peak
# memory (max RSS) are divided by the small one's; the medians of those ratios are the result.
# The goals: 50,000 assets within 3x the time and 2x the peak memory of 100 assets.
#
# Usage: bench/depreciation_bench.sh [N]      (N = pairs, default 7)
# Settings: BUILD_DIR (default build), BENCH_JOURNALS (default 1000), BENCH_SMALL (default 100),
#           BENCH_LARGE (default 50000), BENCH_KEEP=1 keeps the temp folder, BENCH_NO_BUILD=1.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
build="${BUILD_DIR:-build}"
journals="${BENCH_JOURNALS:-1000}"
small="${BENCH_SMALL:-100}"
large="${BENCH_LARGE:-50000}"
time_goal=3
memory_goal=2

[[ "${BENCH_NO_BUILD:-0}" == 1 ]] || cmake --build "$build" -j2 --target karuneo-admin karuneo-export >/dev/null

tmp=$(mktemp -d /tmp/karuneo-depbench.XXXXXX)
if [[ "${BENCH_KEEP:-0}" != 1 ]]; then trap 'rm -rf "$tmp"' EXIT; fi
# Local settings, the registry and the engine's lock files stay inside the temp folder.
export KARUNEO_DATA_ROOT="$tmp/root"
export KARUNEO_REGISTRY="$tmp/registry.ini"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$tmp/lock}"
mkdir -p "$FIREBIRD_LOCK"

# Peak memory: GNU time when installed, else a small wrapper around wait4's resource usage.
if [[ -x /usr/bin/time ]] && /usr/bin/time -f %M true >/dev/null 2>&1; then
  measure() { /usr/bin/time -f %M -o "$tmp/rss" "$@"; }
else
  measure() {
    python3 -c '
import os, sys
pid = os.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
_, status, usage = os.wait4(pid, 0)
open(sys.argv[1], "w").write("%d\n" % usage.ru_maxrss)
sys.exit(os.waitstatus_to_exitcode(status))
' "$tmp/rss" "$@"
  }
fi

"$build/karuneo-admin" init-system "$tmp/system" --slots 4 >/dev/null 2>&1
for n in "$small" "$large"; do
  echo "creating a general data set with $n fixed assets ($journals journal entries)"
  t0=$(date +%s%N)
  "$build/karuneo-admin" create-data "$tmp/data$n" --kind general --year 2025 --seed 7 --journals "$journals" \
    --assets "$n" --system "$tmp/system" >/dev/null 2>"$tmp/create$n.log"
  t1=$(date +%s%N)
  awk -v n="$((t1 - t0))" 'BEGIN {printf "  made in %.1f s\n", n / 1e9}'
done

run_export() {  # $1 = asset count; leaves the wall time in ns in $took and the max RSS in $tmp/rss
  local t0 t1
  t0=$(date +%s%N)
  measure "$build/karuneo-export" --data "$tmp/data$1" --out "$tmp/out$1.xml" --breakdowns \
    >/dev/null 2>"$tmp/export$1.log" || { echo "export of the $1-asset set failed:" >&2; cat "$tmp/export$1.log" >&2; exit 1; }
  t1=$(date +%s%N)
  took=$((t1 - t0))
}

# One untimed run of each: the first opening of a fresh file pays for the page cache.
run_export "$small"
run_export "$large"

small_ns=(); large_ns=(); small_kb=(); large_kb=(); time_ratios=(); memory_ratios=()
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    run_export "$small"; s_ns=$took; s_kb=$(tail -n1 "$tmp/rss")
    run_export "$large"; l_ns=$took; l_kb=$(tail -n1 "$tmp/rss")
  else
    run_export "$large"; l_ns=$took; l_kb=$(tail -n1 "$tmp/rss")
    run_export "$small"; s_ns=$took; s_kb=$(tail -n1 "$tmp/rss")
  fi
  small_ns+=("$s_ns"); large_ns+=("$l_ns"); small_kb+=("$s_kb"); large_kb+=("$l_kb")
  time_ratios+=("$(awk -v a="$l_ns" -v b="$s_ns" 'BEGIN {printf "%.3f", a / b}')")
  memory_ratios+=("$(awk -v a="$l_kb" -v b="$s_kb" 'BEGIN {printf "%.3f", a / b}')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ms() { awk -v n="$1" 'BEGIN {printf "%.1f", n / 1e6}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

echo "pairs: $runs, karuneo-export --breakdowns, general data sets of $journals journal entries"
printf '%6s assets: median %8s ms   median peak RSS %7s MiB   (all: %s ms)\n' "$small" "$(ms "$(median "${small_ns[@]}")")" \
  "$(mb "$(median "${small_kb[@]}")")" "$(for n in "${small_ns[@]}"; do printf '%s ' "$(ms "$n")"; done)"
printf '%6s assets: median %8s ms   median peak RSS %7s MiB   (all: %s ms)\n' "$large" "$(ms "$(median "${large_ns[@]}")")" \
  "$(mb "$(median "${large_kb[@]}")")" "$(for n in "${large_ns[@]}"; do printf '%s ' "$(ms "$n")"; done)"
echo "time ratio per pair:   ${time_ratios[*]}"
echo "memory ratio per pair: ${memory_ratios[*]}"
awk -v t="$(median "${time_ratios[@]}")" -v m="$(median "${memory_ratios[@]}")" -v tg="$time_goal" -v mg="$memory_goal" 'BEGIN {
  printf "median time ratio %.2f (goal <= %d: %s), median memory ratio %.2f (goal <= %d: %s)\n", t, tg,
    (t <= tg) ? "met" : "missed", m, mg, (m <= mg) ? "met" : "missed"
}'
