#!/usr/bin/env bash
# Checks that bench/export_queries.sql is the list of statements karuneo-export really runs: makes
# the benchmark's general data set (same kind, year and seed; a smaller journal, which changes no
# statement), traces one export of it (bench/export_statements.sh) and compares the two lists.
# Exit 0 when they agree; 1 with the differences when they do not.
#
# Usage: bench/check_export_queries.sh [--update]   (--update writes the traced list into the file)
# Settings: BUILD_DIR (default build), BENCH_JOURNALS (default 2000), BENCH_NO_BUILD=1.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build="${BUILD_DIR:-build}"
journals="${BENCH_JOURNALS:-2000}"
update=0
[[ "${1:-}" == "--update" ]] && update=1

[[ "${BENCH_NO_BUILD:-0}" == 1 ]] || cmake --build "$build" -j2 --target karuneo-admin karuneo-export >/dev/null

tmp=$(mktemp -d /tmp/karuneo-check.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export KARUNEO_DATA_ROOT="$tmp/root"
export KARUNEO_REGISTRY="$tmp/registry.ini"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$tmp/lock}"
mkdir -p "$FIREBIRD_LOCK"

"$build/karuneo-admin" init-system "$tmp/system" --slots 2 >"$tmp/admin.log" 2>&1
"$build/karuneo-admin" create-data "$tmp/data" --kind general --year 2025 --seed 7 --journals "$journals" \
  --system "$tmp/system" >>"$tmp/admin.log" 2>&1 || { cat "$tmp/admin.log" >&2; exit 1; }
# The first export of a new data set stores the defaults of settings it lacks; the list is that of
# every later export, as the benchmark times them.
"$build/karuneo-export" --data "$tmp/data" --out "$tmp/first.xml" --breakdowns >"$tmp/first.log" 2>&1 ||
  { cat "$tmp/first.log" >&2; exit 1; }
bench/export_statements.sh "$build" "$tmp/data" "$tmp/traced.sql"
source bench/statement_list.sh
compare_statement_lists "$tmp/traced.sql" "$update"
