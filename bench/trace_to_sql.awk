# Turns a Firebird trace log (the audit trace's text format) into an isql script: every statement
# the traced process started on one database, in the order it started them, each with its
# parameter values written in as literals. Lines of other databases and every other event are
# skipped.
#
# Usage: awk -v db=/path/to/qxacc.fdb -f bench/trace_to_sql.awk trace.log > statements.sql
#
# Fails (exit 2) on a parameter type it does not know how to write, so that a new kind of value
# is noticed rather than replayed wrongly.

function flush(    text, out, i, c, quoted, n) {
    if (!inStatement) return
    inStatement = 0
    if (!onDb) return
    # Replace each "?" outside string literals by the next parameter's literal.
    out = ""
    quoted = 0
    n = 0
    for (i = 1; i <= length(sql); i++) {
        c = substr(sql, i, 1)
        if (c == "'") quoted = !quoted
        if (c == "?" && !quoted) {
            if (n >= paramCount) {
                print "trace_to_sql: fewer parameters than placeholders in: " sql > "/dev/stderr"
                failed = 1
                exit 2
            }
            out = out param[n++]
        } else {
            out = out c
        }
    }
    if (n != paramCount) {
        print "trace_to_sql: more parameters than placeholders in: " sql > "/dev/stderr"
        failed = 1
        exit 2
    }
    sub(/[ \t\n]+$/, "", out)
    print out ";"
    count++
}

function literal(type, value) {
    if (value == "<NULL>") return "NULL"
    # The trace writes every value in double quotes; inner quotes are not escaped.
    if (substr(value, 1, 1) == "\"") value = substr(value, 2, length(value) - 2)
    if (type ~ /^(var)?char/) {
        gsub(/'/, "''", value)
        return "'" value "'"
    }
    if (type ~ /^(smallint|integer|bigint|numeric|decimal|double|float|boolean)/) return value
    if (type ~ /^date/) return "DATE '" value "'"
    if (type ~ /^time$/ || type ~ /^time\(/) return "TIME '" value "'"
    if (type ~ /^timestamp/) {
        sub(/T/, " ", value)
        return "TIMESTAMP '" value "'"
    }
    print "trace_to_sql: no literal form for a parameter of type " type > "/dev/stderr"
    failed = 1
    exit 2
}

# A new event ends the statement being read.
/^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T/ {
    flush()
    starting = ($NF == "EXECUTE_STATEMENT_START")
    header = starting ? 1 : 0
    next
}

# The line after the event names the database: "<tab>/path/file.fdb (ATT_n, ...)".
header == 1 {
    line = $0
    sub(/^[ \t]+/, "", line)
    sub(/ \(ATT_[0-9]+,.*$/, "", line)
    onDb = (line == db)
    header = 2
    next
}

starting && /^-------------------------------------------------------------------------------$/ {
    inStatement = 1
    part = "sql"
    sql = ""
    paramCount = 0
    starting = 0
    next
}

inStatement && part == "sql" {
    if ($0 == "") {
        part = "params"
        next
    }
    sql = (sql == "") ? $0 : sql "\n" $0
    next
}

inStatement && part == "params" {
    if ($0 == "") {
        if (paramCount > 0) flush()
        next
    }
    if ($0 ~ /^param[0-9]+ = /) {
        rest = $0
        sub(/^param[0-9]+ = /, "", rest)
        comma = index(rest, ", ")
        param[paramCount++] = literal(substr(rest, 1, comma - 1), substr(rest, comma + 2))
    }
    next
}

END {
    if (failed) exit 2
    flush()
    if (count == 0) {
        print "trace_to_sql: no statement on " db " in the trace" > "/dev/stderr"
        exit 1
    }
}
