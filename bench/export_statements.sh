#!/usr/bin/env bash
# The statements karuneo-export really runs on a data set's user database, as an isql script: one
# export of the data set under the engine's audit trace, the trace turned into SQL by
# bench/trace_to_sql.awk (parameters written in as literals, in the order the export started the
# statements). The trace is the engine's own: no trace manager process is started (and so none
# can be left holding the trace mutex), the embedded engine of the export writes the log itself.
#
# Usage: bench/export_statements.sh BUILD_DIR DATA_FOLDER OUT_SQL [karuneo-export options...]
#        (default options: --breakdowns; the output file goes into a temporary folder)
# KARUNEO_DATA_ROOT and KARUNEO_REGISTRY must name the settings the data set was made with.
# FIREBIRD_LOCK is kept when set, else a lock folder of this run's own is used.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if (($# < 3)); then
  echo "usage: $0 BUILD_DIR DATA_FOLDER OUT_SQL [export options...]" >&2
  exit 64
fi
build="$1"
data="$(cd "$2" && pwd)"
out="$3"
shift 3
options=("$@")
((${#options[@]})) || options=(--breakdowns)

work=$(mktemp -d /tmp/karuneo-trace.XXXXXX)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$work/lock}"
mkdir -p "$FIREBIRD_LOCK"

# A configuration folder of our own: the system's settings plus the audit trace. The engine takes
# its character sets only from real files beside the configuration (a symlinked intl folder
# loses SJIS_0208), so they are copied.
engine=""
for candidate in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0 /usr/lib64/firebird/3.0; do
  if [[ -f "$candidate/intl/libfbintl.so" ]]; then engine="$candidate"; break; fi
done
[[ -n "$engine" ]] || { echo "no Firebird 3.0 engine folder with intl/libfbintl.so" >&2; exit 1; }
conf="$work/conf"
mkdir -p "$conf/intl"
for f in firebird.conf databases.conf plugins.conf; do
  if [[ -f "$engine/$f" ]]; then cp "$engine/$f" "$conf/$f"; else cp "/etc/firebird/3.0/$f" "$conf/$f"; fi
done
cp "$engine/intl/libfbintl.so" "$engine/intl/fbintl.conf" "$conf/intl/"
[[ -f "$engine/firebird.msg" ]] && cp "$engine/firebird.msg" "$conf/"
# Any active AuditTraceConfigFile line would win over ours (the first occurrence of a key counts).
sed -i '/^[[:space:]]*AuditTraceConfigFile/d' "$conf/firebird.conf"
echo "AuditTraceConfigFile = $conf/audit.conf" >>"$conf/firebird.conf"
cat >"$conf/audit.conf" <<EOF
database
{
    enabled = true
    log_filename = $work/trace.log
    log_statement_start = true
    time_threshold = 0
    max_sql_length = 65000
    max_arg_length = 65000
    max_arg_count = 1000
}
EOF

db="$data/qxacc.fdb"
if ! FIREBIRD="$conf" "$build/karuneo-export" --data "$data" --out "$work/out.xml" "${options[@]}" \
  >/dev/null 2>"$work/export.log"; then
  echo "the traced export failed:" >&2
  cat "$work/export.log" >&2
  exit 1
fi
[[ -s "$work/trace.log" ]] || { echo "the audit trace wrote nothing (is the trace plugin installed?)" >&2; exit 1; }
awk -v db="$db" -f "$here/trace_to_sql.awk" "$work/trace.log" >"$out"
