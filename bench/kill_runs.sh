#!/usr/bin/env bash
# Robustness counts, not speed: karuneo-export is killed (SIGKILL) or asked to stop (SIGTERM,
# SIGINT) at random moments of an export of a general data set, N times each, and karuneo-admin
# create-data is killed at random moments and run again. Prints, per signal, how the runs ended
# and what they left: the earlier file or the complete new one (anything else is a broken file),
# temporary files, a data set still marked in use; for create-data, whether the second run could
# make the data set. tests/integration/export_signals_test.cpp runs the same with fewer runs.
#
# Usage: bench/kill_runs.sh [N]      (N = runs per signal, default 100)
# Settings: BUILD_DIR (default build), BENCH_JOURNALS (default 100000), CREATE_RUNS (default 30),
# CREATE_JOURNALS (default 20000), BENCH_KEEP=1 keeps the temp folder.
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100}"
build="${BUILD_DIR:-build}"
journals="${BENCH_JOURNALS:-100000}"
create_runs="${CREATE_RUNS:-30}"
create_journals="${CREATE_JOURNALS:-20000}"

cmake --build "$build" -j2 --target karuneo-admin karuneo-export >/dev/null || exit 1
export_bin="$build/karuneo-export"
admin_bin="$build/karuneo-admin"

tmp=$(mktemp -d /tmp/karuneo-kill.XXXXXX)
if [[ "${BENCH_KEEP:-0}" != 1 ]]; then trap 'rm -rf "$tmp"' EXIT; fi
export KARUNEO_DATA_ROOT="$tmp/root"
export KARUNEO_REGISTRY="$tmp/registry.ini"
# Killed embedded engines can leave a lock of the shared lock folder held (the trace mutex), which
# would hang every later embedded process on the machine: these runs use a lock folder of their own.
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$tmp/lock}"
mkdir -p "$FIREBIRD_LOCK"
export HOME="$tmp/home"
mkdir -p "$tmp/out" "$HOME"

echo "creating a general data set of $journals journal entries in $tmp"
"$admin_bin" init-system "$tmp/system" --slots 2 >/dev/null 2>&1
"$admin_bin" create-data "$tmp/data" --kind general --year 2025 --seed 7 --journals "$journals" >/dev/null 2>&1 || exit 1

out="$tmp/out/out.xml"
run_export() { "$export_bin" --data "$tmp/data" --out "$out" --breakdowns "$@" >"$tmp/export.log" 2>&1; }

# The earlier good file is another export of the same books; the new one is this export.
run_export --income-kind other || { cat "$tmp/export.log"; exit 1; }
cp "$out" "$tmp/old.xml"
start=$(date +%s%N)
run_export || { cat "$tmp/export.log"; exit 1; }
length_us=$(( ($(date +%s%N) - start) / 1000 ))
cp "$out" "$tmp/new.xml"
echo "one export takes $((length_us / 1000)) ms; signals land at random within 110% of that"

# Waits for the process; one that has not ended 30 s after the signal is counted as hung and killed.
wait_or_kill() {
  local pid=$1 waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 300)); do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    return 255
  fi
  { wait "$pid"; } 2>/dev/null
}

random_us() { echo $(( (RANDOM * 32768 + RANDOM) % ($1 * 11 / 10 + 1) )); }
sleep_us() { sleep "$(printf '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000)))"; }

# Temporaries anywhere a run writes: beside the output, in the data folder, below the data root.
temporaries() {
  {
    find "$tmp/out" -mindepth 1 ! -name out.xml
    find "$tmp/data" -mindepth 1 ! -name qxacc.fdb ! -name qxacc.ini
    find "$KARUNEO_DATA_ROOT" -name '.*'
  } 2>/dev/null
}
data_status() { grep -a '^STATUS=' "$tmp/data/qxacc.ini" | head -1 | tr -d '\r' | cut -d= -f2; }

printf '\n%-8s %5s %9s %8s %10s %7s %6s %5s %7s %12s %7s\n' signal runs finished stopped "by signal" failed "false" hung \
  broken temporaries "in use"
for sig in KILL TERM INT; do
  finished=0 stopped=0 bysignal=0 failed=0 false=0 hung=0 broken=0 temps=0 inuse=0
  signum=$(kill -l "$sig")
  for ((i = 0; i < runs; i++)); do
    cp "$tmp/old.xml" "$out"
    temporaries | xargs -r rm -rf
    "$export_bin" --data "$tmp/data" --out "$out" --breakdowns >"$tmp/export.log" 2>&1 &
    pid=$!
    sleep_us "$(random_us "$length_us")"
    kill -s "$sig" "$pid" 2>/dev/null
    wait_or_kill "$pid"
    status=$?
    if cmp -s "$out" "$tmp/new.xml"; then file=new; elif cmp -s "$out" "$tmp/old.xml"; then file=old; else file=other; fi
    if ((status == 0)) && [[ $file == new ]]; then
      finished=$((finished + 1))
    elif ((status == 0)); then
      false=$((false + 1))
    elif ((status == 1)); then
      stopped=$((stopped + 1))
    elif ((status == 128 + signum)); then
      bysignal=$((bysignal + 1))
    elif ((status == 255)); then
      hung=$((hung + 1))
    else
      failed=$((failed + 1))
      echo "  SIG$sig run $i ended with status $status"
    fi
    [[ $file == other ]] && broken=$((broken + 1))
    [[ -n "$(temporaries)" ]] && temps=$((temps + 1))
    [[ $sig != KILL && "$(data_status)" == 2 ]] && inuse=$((inuse + 1))
  done
  printf '%-8s %5d %9d %8d %10d %7d %6d %5d %7d %12d %7d\n' "SIG$sig" "$runs" "$finished" "$stopped" "$bysignal" \
    "$failed" "$false" "$hung" "$broken" "$temps" "$inuse"
done 2>/dev/null  # not the shell's notices of killed jobs
echo "finished: exit 0 with the new file; stopped: exit 1; by signal: ended by the signal sent (for SIGTERM"
echo "and SIGINT only possible before the program has set up its handlers or after it has put them away);"
echo "failed: any other end (listed above); false: exit 0 without the new file; hung: still running 30 s"
echo "after the signal (then killed); broken: the output was neither the earlier nor the new file;"
echo "in use: STATUS=2 left after SIGTERM or SIGINT"

# create-data killed, then run again in the same folder.
start=$(date +%s%N)
"$admin_bin" create-data "$tmp/made" --kind general --journals "$create_journals" >/dev/null 2>&1 || exit 1
create_us=$(( ($(date +%s%N) - start) / 1000 ))
again_ok=0 complete_before=0 blocked=0 leftovers=0
for ((i = 0; i < create_runs; i++)); do
  rm -rf "$tmp/made"
  "$admin_bin" create-data "$tmp/made" --kind general --journals "$create_journals" >/dev/null 2>&1 &
  pid=$!
  sleep_us "$(random_us "$create_us")"
  kill -KILL "$pid" 2>/dev/null
  wait_or_kill "$pid"
  if "$admin_bin" create-data "$tmp/made" --kind general --journals 300 >"$tmp/admin.log" 2>&1; then
    again_ok=$((again_ok + 1))
  elif grep -q "already exists" "$tmp/admin.log" &&
    "$export_bin" --data "$tmp/made" --out "$tmp/out/made.xml" >/dev/null 2>&1; then
    complete_before=$((complete_before + 1))  # the kill came after the data set was complete
  else
    blocked=$((blocked + 1))
  fi
  rm -f "$tmp/out/made.xml"
  [[ -n "$(find "$tmp/made" -mindepth 1 ! -name qxacc.fdb ! -name qxacc.ini)" ]] && leftovers=$((leftovers + 1))
done 2>/dev/null
echo
echo "create-data of $create_journals journal entries ($((create_us / 1000)) ms) killed $create_runs times:"
echo "  made again: $again_ok, already complete before the kill: $complete_before, blocked or broken: $blocked," \
  "runs leaving other files: $leftovers"
