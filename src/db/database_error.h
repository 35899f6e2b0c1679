// The one exception type of the database layer: every failure of the client library, and every
// misuse of this layer (an unknown parameter name, a statement without a transaction), arrives
// as a DatabaseError. Misuse carries the code 0.
#pragma once

#include <stdexcept>
#include <string>

namespace karuneo::db {

// Firebird status codes that callers branch on.
inline constexpr long kGdsIoError = 335544344;          // file missing or unreadable
inline constexpr long kGdsBadCharset = 335544325;       // bad parameters on attach (e.g. lc_ctype)
inline constexpr long kGdsNetworkError = 335544721;     // connection to the server lost
inline constexpr long kGdsUnknownTable = 335544569;     // dynamic SQL error (unknown table, ...)
inline constexpr long kGdsLoginFailed = 335544472;      // wrong user name or password
inline constexpr long kGdsValidationError = 335740952;  // validation found damage

class DatabaseError : public std::runtime_error {
public:
    // `message` is UTF-8.
    explicit DatabaseError(const std::string& message, long gdsCode = 0, int sqlCode = 0,
                           std::string sqlState = {});

    // First status code of the error vector (isc_..., e.g. 335544344); 0 for misuse of the layer.
    long gdsCode() const { return gdsCode_; }
    // The SQL code derived from the status vector (e.g. -204, -902); 0 when there is none.
    int sqlCode() const { return sqlCode_; }
    // Five-character SQLSTATE ("42S02"); empty when there is none.
    const std::string& sqlState() const { return sqlState_; }

private:
    long gdsCode_;
    int sqlCode_;
    std::string sqlState_;
};

}  // namespace karuneo::db
