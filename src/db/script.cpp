/*
 * Splits SQL scripts into statements and runs them on an open database. A Scanner walks the text
 * once, counting lines and skipping quoted text and comments, so only a real terminator ends a
 * statement; SplitScript applies SET TERM as it goes. ExecuteScript then sorts each statement by
 * its upper-cased words: client-only SET commands are dropped, COMMIT and ROLLBACK act on the
 * script's own transaction, and everything else is converted to CP932, prepared and executed
 * without parameters.
 */
#include "db/script.h"

#include <cctype>

#include "core/cp932.h"
#include "db/fb_internal.h"

namespace karuneo::db {

using namespace Firebird;

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Words of a statement, upper-cased, split at blanks.
std::vector<std::string> Words(std::string_view text) {
    // Quotes are not respected here: "set  term ^" gives ["SET", "TERM", "^"]. The words only
    // serve to recognise leading keywords.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.push_back(Upper(text.substr(start, i - start)));
    }
    return words;
}

// pos_ and line_ move only through advance, so the line count stays right whichever path consumed
// the text.
class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    bool atEnd() const { return pos_ >= s_.size(); }
    size_t pos() const { return pos_; }
    int line() const { return line_; }

    // Skips blanks and comments; false at the end of the text.
    bool skipBlanksAndComments() {
        // Returns true with pos_ on the first character of real text, which SplitScript reads as
        // the statement's starting line.
        while (!atEnd()) {
            char c = s_[pos_];
            if (std::isspace(static_cast<unsigned char>(c))) {
                advance(1);
            } else if (startsWith("--")) {
                while (!atEnd() && s_[pos_] != '\n') advance(1);
            } else if (startsWith("/*")) {
                skipBlockComment();
            } else {
                return true;
            }
        }
        return false;
    }

    // Reads up to the terminator (not included); the terminator is consumed.
    std::string readStatement(const std::string& term) {
        // The terminator is not looked for inside quotes or comments: "INSERT INTO T VALUES
        // ('a;b');" ends after the closing parenthesis. Comments inside a statement stay in the
        // returned text.
        size_t start = pos_;
        while (!atEnd()) {
            if (startsWith(term)) {
                std::string text(s_.substr(start, pos_ - start));
                advance(term.size());
                return text;
            }
            char c = s_[pos_];
            if (c == '\'' || c == '"') {
                skipQuoted(c);
            } else if (startsWith("--")) {
                while (!atEnd() && s_[pos_] != '\n') advance(1);
            } else if (startsWith("/*")) {
                skipBlockComment();
            } else {
                advance(1);
            }
        }
        // No terminator before the end: the rest of the text is the last statement, so a final
        // statement needs no ';'.
        return std::string(s_.substr(start));
    }

private:
    bool startsWith(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }

    void advance(size_t n) {
        for (size_t k = 0; k < n && pos_ < s_.size(); ++k, ++pos_) {
            if (s_[pos_] == '\n') ++line_;
        }
    }

    void skipBlockComment() {
        // The start line is taken before moving so that the error names the line where the comment
        // opened, not where the text ran out.
        int startLine = line_;
        advance(2);
        while (!atEnd() && !startsWith("*/")) advance(1);
        if (atEnd())
            fb::Misuse("script: comment opened on line " + std::to_string(startLine) + " is not closed");
        advance(2);
    }

    void skipQuoted(char quote) {
        int startLine = line_;
        advance(1);
        while (true) {
            if (atEnd())
                fb::Misuse("script: quoted text opened on line " + std::to_string(startLine) +
                           " is not closed");
            if (s_[pos_] == quote) {
                // A doubled quote ('' or "") is an escaped quote inside the text and scanning goes
                // on; a single one closes it.
                advance(1);
                if (!atEnd() && s_[pos_] == quote) {
                    advance(1);
                    continue;
                }
                return;
            }
            advance(1);
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
};

std::string TrimRight(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// Commands of the command-line tool that only change its own behaviour.
bool IsClientSetCommand(const std::vector<std::string>& w) {
    // Compares against upper-cased words, so "set names utf8" matches; a server statement such as
    // "SET GENERATOR G TO 5" is not in the list and goes to the engine.
    if (w.size() < 2 || w[0] != "SET") return false;
    static const char* const kClient[] = {"NAMES",
                                          "AUTODDL",
                                          "ECHO",
                                          "LIST",
                                          "BAIL",
                                          "STATS",
                                          "PLAN",
                                          "PLANONLY",
                                          "COUNT",
                                          "WARNINGS",
                                          "WNG",
                                          "HEADING",
                                          "BLOBDISPLAY",
                                          "BLOB",
                                          "TIME",
                                          "SQLDA_DISPLAY",
                                          "ROWCOUNT",
                                          "EXPLAIN",
                                          "KEEP_TRAN_PARAMS",
                                          "PER_TABLE_STATS",
                                          "WIDTH"};
    if (w[1] == "SQL") return true;  // SET SQL DIALECT: checked by the caller
    for (const char* k : kClient) {
        if (w[1] == k) return true;
    }
    return false;
}

// The text up to the first newline, trimmed, and cut to 100 characters plus "..." for the error
// message.
std::string FirstLine(const std::string& text) {
    auto nl = text.find('\n');
    std::string line = TrimRight(text.substr(0, nl));
    if (line.size() > 100) line = line.substr(0, 100) + "...";
    return line;
}

}  // namespace

std::vector<ScriptStatement> SplitScript(std::string_view script) {
    std::vector<ScriptStatement> result;
    Scanner scanner(script);
    std::string term = ";";
    // The line is read after blanks and comments are skipped, so it is where the statement's own
    // text starts, not the blank lines before it.
    while (scanner.skipBlanksAndComments()) {
        int line = scanner.line();
        std::string text = TrimRight(scanner.readStatement(term));
        // A statement with nothing between terminators, as in ";;", is dropped.
        if (text.empty()) continue;
        auto words = Words(text);
        // Example: under ";" the text "SET TERM ^ ;" is read as "SET TERM ^", three words, and "^"
        // becomes the terminator; "SET TERM ; ^" read under "^" switches back to ";".
        if (words.size() >= 2 && words[0] == "SET" && words[1] == "TERM") {
            if (words.size() != 3)
                fb::Misuse("script line " + std::to_string(line) + ": SET TERM needs one terminator");
            // The new terminator is the last word, in its own case.
            term = text.substr(text.find_last_of(" \t\r\n") + 1);
            continue;
        }
        result.push_back({std::move(text), line});
    }
    return result;
}

int ExecuteScript(Database& db, std::string_view scriptUtf8) {
    // The whole script is split first, so an unclosed quote or comment fails before any statement
    // has run.
    std::vector<ScriptStatement> statements = SplitScript(scriptUtf8);
    IAttachment* att = db.impl() ? db.impl()->requireAttachment() : nullptr;
    if (!att) fb::Misuse("the database is not connected");
    // Statements kept for reuse hold their tables in use, which would make DDL on them fail.
    db.impl()->idleStatements.clear();
    // The transaction object exists for the whole script but is started lazily below; after each
    // commit or rollback it starts again at the next statement that needs it.
    Transaction tr(db, TransactionKind::ReadCommitted);
    int number = 0;
    int executed = 0;
    for (const auto& statement : statements) {
        ++number;
        try {
            auto words = Words(statement.text);
            if (IsClientSetCommand(words)) {
                // Only "SET SQL DIALECT 3" is accepted; any other SET SQL command is refused.
                if (words[1] == "SQL" && !(words.size() == 4 && words[2] == "DIALECT" && words[3] == "3"))
                    fb::Misuse("only SQL dialect 3 is supported");
                continue;
            }
            if (!words.empty() && (words[0] == "COMMIT" || words[0] == "ROLLBACK")) {
                // With no active transaction COMMIT and ROLLBACK do nothing, yet they still count
                // as executed.
                if (tr.active()) words[0] == "COMMIT" ? tr.commit() : tr.rollback();
                ++executed;
                continue;
            }
            // Attaching or creating databases is left to the caller's Database object, so such
            // statements are refused.
            if (!words.empty() &&
                (words[0] == "CONNECT" || (words.size() > 1 && words[0] == "CREATE" &&
                                           (words[1] == "DATABASE" || words[1] == "SCHEMA"))))
                fb::Misuse("a script cannot connect or create databases");
            if (!tr.active()) tr.start();
            std::string sql;
            try {
                // Strict conversion refuses characters that CP932 cannot hold; the error is
                // reported through Misuse and then wrapped with the statement's position below.
                sql = Utf8ToCp932(statement.text, Unmappable::Strict);
            } catch (const EEncodingError& e) {
                fb::Misuse(std::string("text cannot be sent in CP932: ") + e.what());
            }
            ITransaction* tra = tr.impl()->handle;
            // Prepared in dialect 3 with only the statement type prefetched and executed with no
            // input or output message; the statement is freed at once, or released if getType or
            // execute fails.
            unsigned type = fb::Call([&](ThrowStatusWrapper* st) {
                IStatement* stmt = att->prepare(st, tra, static_cast<unsigned>(sql.size()), sql.c_str(), 3,
                                                IStatement::PREPARE_PREFETCH_TYPE);
                try {
                    unsigned t = stmt->getType(st);
                    stmt->execute(st, tra, nullptr, nullptr, nullptr, nullptr);
                    stmt->free(st);
                    return t;
                } catch (...) {
                    stmt->release();
                    throw;
                }
            });
            ++executed;
            // DDL is committed at once so later statements can use the new objects; the next
            // statement then starts a fresh transaction.
            if (type == isc_info_sql_stmt_ddl) tr.commit();
        } catch (const EDatabaseError& e) {
            // Open work is rolled back and the error is raised again with the statement's number,
            // line and first line of text, keeping the engine's codes and SQLSTATE.
            tr.impl()->rollbackQuietly();
            throw EDatabaseError("script statement " + std::to_string(number) + " (line " +
                                     std::to_string(statement.line) + ": " + FirstLine(statement.text) +
                                     "): " + e.what(),
                                 e.gdsCode(), e.sqlCode(), e.sqlState());
        }
    }
    // Work left after the last statement is committed. The count includes COMMIT and ROLLBACK but
    // not client SET commands.
    if (tr.active()) tr.commit();
    return executed;
}

}  // namespace karuneo::db
