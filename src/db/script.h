// Runs SQL scripts in the dialect of the command-line SQL tool: statements end with the current
// terminator (";" at first), "SET TERM x ;" changes it, comments and blank statements are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karuneo::db {

class Database;

struct ScriptStatement {
    std::string text;  // without the terminator, trimmed
    int line = 0;      // line of the script where the statement starts (1-based)
};

// Splits a script into its statements; SET TERM commands are applied and not returned, and
// statements holding nothing but comments are dropped. Terminators inside string literals,
// quoted identifiers and comments do not count. Throws EDatabaseError (code 0) for an unclosed
// literal or comment.
std::vector<ScriptStatement> SplitScript(std::string_view scriptUtf8);

// Runs a script in one read-committed transaction of its own: each DDL statement is committed
// at once (the engine needs DDL committed before use), COMMIT and ROLLBACK statements act on that
// transaction, and the rest is committed at the end. Client-side commands (SET SQL DIALECT 3,
// SET NAMES, SET AUTODDL, ...) are accepted and ignored. On failure the open work is rolled back
// and EDatabaseError names the statement number, its line and its first line of text.
// Returns the number of statements run.
int ExecuteScript(Database& db, std::string_view scriptUtf8);

}  // namespace karuneo::db
