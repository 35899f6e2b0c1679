# Sourced by the benchmark scripts: the checked-in statement list (bench/export_queries.sql)
# against a list traced from a real export (bench/export_statements.sh).

statement_list_file="bench/export_queries.sql"

# The statements of a list file without its comment and blank lines.
statements_of() { grep -v -e '^--' -e '^[[:space:]]*$' "$1" || true; }

# compare_statement_lists TRACED UPDATE: 0 when the checked-in list holds exactly the traced
# statements in the same order; otherwise prints the differences and returns 1, or with UPDATE=1
# rewrites the checked-in list from the trace (keeping its comment header) and returns 0.
compare_statement_lists() {
  local traced="$1" update="${2:-0}"
  if diff -u --label "$statement_list_file" --label "traced export" \
    <(statements_of "$statement_list_file") <(statements_of "$traced"); then
    echo "statement list: $(statements_of "$traced" | grep -c ';$') statements, as traced"
    return 0
  fi
  if [[ "$update" == 1 ]]; then
    { grep '^--' "$statement_list_file"; echo; statements_of "$traced"; } >"$statement_list_file.new"
    mv "$statement_list_file.new" "$statement_list_file"
    echo "statement list: $statement_list_file rewritten from the trace"
    return 0
  fi
  echo "statement list: $statement_list_file differs from what the export runs (above);" \
    "bench/check_export_queries.sh --update rewrites it" >&2
  return 1
}
