/*
 * Rewrites SQL written with named parameters (":name") into the positional "?" form that the
 * engine prepares, and records each name, upper-cased, in order of appearance. Quoted text and
 * comments are copied unchanged, so a colon or question mark inside them is not taken as a
 * parameter. Input that cannot be translated (an unclosed quote or comment, a bare ':' or a
 * literal '?') is refused through fb::Misuse.
 */
#include <cctype>

#include "db/fb_internal.h"
#include "db/statement.h"

namespace karuneo::db {

namespace {

// A name runs over letters, digits, '_' and '$'; the cast keeps bytes above 127 from reaching
// isalnum as negative values.
bool IsNameChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$';
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Copies a quoted run ('...' or "...", the quote doubled inside) and returns the index after it.
size_t SkipQuoted(std::string_view sql, size_t i, std::string& out) {
    char quote = sql[i];
    size_t j = i + 1;
    while (true) {
        if (j >= sql.size()) fb::Misuse("unterminated quoted text in SQL: " + std::string(sql.substr(i, 40)));
        if (sql[j] == quote) {
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
                j += 2;
                continue;
            }
            ++j;
            break;
        }
        ++j;
    }
    out.append(sql.substr(i, j - i));
    return j;
}

}  // namespace

// Example: "WHERE A = :a AND B = :b OR C = :a" becomes "WHERE A = ? AND B = ? OR C = ?" with names
// ["A", "B", "A"], so a repeated name is listed once per position.
TranslatedSql TranslateNamedParameters(std::string_view sql) {
    TranslatedSql result;
    result.text.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            i = SkipQuoted(sql, i, result.text);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // A line comment runs up to the newline, which is left for the next pass to copy;
            // without a newline it runs to the end of the text.
            size_t end = sql.find('\n', i);
            if (end == std::string_view::npos) end = sql.size();
            result.text.append(sql.substr(i, end - i));
            i = end;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            if (end == std::string_view::npos) fb::Misuse("unterminated comment in SQL");
            result.text.append(sql.substr(i, end + 2 - i));
            i = end + 2;
        } else if (c == '?') {
            fb::Misuse("SQL with named parameters must not contain '?'");
        } else if (c == ':') {
            size_t j = i + 1;
            while (j < sql.size() && IsNameChar(sql[j])) ++j;
            if (j == i + 1)
                fb::Misuse("a ':' without a parameter name in SQL at offset " + std::to_string(i));
            result.names.push_back(Upper(sql.substr(i + 1, j - i - 1)));
            result.text.push_back('?');
            i = j;
        } else {
            result.text.push_back(c);
            ++i;
        }
    }
    return result;
}

}  // namespace karuneo::db
