/*
 * Parameterized tests for two text routines. TranslateNamedParameters turns each ":NAME" marker
 * into "?" and lists the names, upper-cased and in order. It leaves string literals, double-quoted
 * identifiers and comments untouched. SplitScript cuts a script into statements and records the
 * line where each one starts, following any SET TERM terminator. Malformed input to either routine
 * throws EDatabaseError.
 */
#include <gtest/gtest.h>

#include "db/database_error.h"
#include "db/script.h"
#include "db/statement.h"

namespace karuneo::db {
namespace {

// One translation expectation: the input sql, the positional text it should become, and the
// parameter names in order of appearance, with repeats kept.
struct TranslationCase {
    const char* sql;
    const char* text;
    std::vector<std::string> names;
};

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, GivesPositionalTextAndNames) {
    const auto& c = GetParam();
    TranslatedSql t = TranslateNamedParameters(c.sql);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.names, c.names);
}

// Cases cover text with no parameters, folding names to upper case with $ and digits kept, colons
// inside literals and doubled quotes, quoted identifiers, line and block comments, and non-ASCII
// text in a literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationTest,
    ::testing::Values(
        TranslationCase{"SELECT A FROM T", "SELECT A FROM T", {}},
        TranslationCase{"SELECT * FROM T WHERE KGROUP=:KGROUP", "SELECT * FROM T WHERE KGROUP=?", {"KGROUP"}},
        TranslationCase{"UPDATE T SET A=:a, B=:Long_Name$2 WHERE C=:A",
                        "UPDATE T SET A=?, B=? WHERE C=?",
                        {"A", "LONG_NAME$2", "A"}},
        TranslationCase{
            "SELECT ':X', 'it''s :Y' FROM T WHERE A=:Z", "SELECT ':X', 'it''s :Y' FROM T WHERE A=?", {"Z"}},
        TranslationCase{"SELECT \"odd:NAME\" FROM \"T\"\"x:Q\" WHERE B=(:B)",
                        "SELECT \"odd:NAME\" FROM \"T\"\"x:Q\" WHERE B=(?)",
                        {"B"}},
        TranslationCase{"SELECT A -- :NOT_ME\nFROM T WHERE B=:B /* :NOR_ME\n :X */ AND C=:C",
                        "SELECT A -- :NOT_ME\nFROM T WHERE B=? /* :NOR_ME\n :X */ AND C=?",
                        {"B", "C"}},
        TranslationCase{"SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)",
                        "SELECT SHORTNAME FROM LONGTOSHORTFILENAME(?)",
                        {"LONGNAME"}},
        TranslationCase{
            "SELECT A FROM T WHERE X=:X||'日本:語'", "SELECT A FROM T WHERE X=?||'日本:語'", {"X"}}));

// Rejected inputs are an unclosed literal, an unclosed identifier, an unclosed comment, a colon
// followed by a space, and a bare "?"; each must throw with gdsCode 0.
TEST(TranslationErrors, MalformedTextIsRefusedWithCodeZero) {
    for (const char* sql : {"SELECT 'open FROM T", "SELECT A FROM T WHERE A=: B", "SELECT A FROM T WHERE A=?",
                            "SELECT A /* open", "SELECT \"A FROM T"}) {
        try {
            TranslateNamedParameters(sql);
            // Reached only when nothing was thrown, so an accepted text counts as a failure and
            // the loop still checks the rest.
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.gdsCode(), 0) << sql;
        }
    }
}

// texts are the statements without their terminator or surrounding blanks; lines are the 1-based
// lines where each statement starts.
struct SplitCase {
    const char* script;
    std::vector<std::string> texts;
    std::vector<int> lines;
};

class SplitScriptTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitScriptTest, FindsStatementsAndTheirLines) {
    const auto& c = GetParam();
    auto statements = SplitScript(c.script);
    std::vector<std::string> texts;
    std::vector<int> lines;
    for (const auto& s : statements) {
        texts.push_back(s.text);
        lines.push_back(s.line);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitScriptTest,
    ::testing::Values(
        SplitCase{"", {}, {}}, SplitCase{"  -- only a comment\n/* and ; another */\n\n", {}, {}},
        SplitCase{"CREATE TABLE A (X INTEGER);\n\nINSERT INTO A VALUES (1);",
                  {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"},
                  {1, 3}},
        SplitCase{"INSERT INTO A VALUES ('a;b''c;'); -- x;y\n/* ; */ INSERT INTO \"B;\" VALUES (2);",
                  {"INSERT INTO A VALUES ('a;b''c;')", "INSERT INTO \"B;\" VALUES (2)"},
                  {1, 2}},
        SplitCase{"SET TERM ^ ;\nCREATE PROCEDURE P AS\nBEGIN\n  EXIT;\nEND^\nSET TERM ; ^\nCOMMIT;",
                  {"CREATE PROCEDURE P AS\nBEGIN\n  EXIT;\nEND", "COMMIT"},
                  {2, 7}},
        SplitCase{"set term !! ;\nSELECT 1 FROM RDB$DATABASE!!\nset term ; !!\n;;SELECT 2 FROM RDB$DATABASE",
                  {"SELECT 1 FROM RDB$DATABASE", "SELECT 2 FROM RDB$DATABASE"},
                  {2, 4}}));

// A terminator inside an unclosed literal or comment must not end a statement; the whole script is
// refused instead.
TEST(SplitScriptErrors, UnclosedTextOrCommentIsRefused) {
    EXPECT_THROW(SplitScript("INSERT INTO A VALUES ('open);"), EDatabaseError);
    EXPECT_THROW(SplitScript("/* never closed; SELECT 1 FROM RDB$DATABASE;"), EDatabaseError);
}

}  // namespace
}  // namespace karuneo::db
