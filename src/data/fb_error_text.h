// Japanese explanations of the database server's status codes, shown to the user and written
// into the error logs beside the server's own (English) message.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace karuneo::data {

// One row of the explanation table: a server status code and its explanation (UTF-8, in
// full-width parentheses).
struct FbErrorTextRow {
    long code;
    std::string_view text;
};

// The explanation of a server status code, or a single space for a code without one. Two codes
// are explained only together with the SQL code they were written for (335544788 with -901,
// 336330817 with -902); with any other SQL code they too give a single space.
std::string GetFbErrorText(long errorCode, long sqlCode);

// Every row of the table, in ascending code order (for diagnostics and checks of coverage).
std::span<const FbErrorTextRow> FbErrorTextRows();

}  // namespace karuneo::data
