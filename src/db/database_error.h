// The one exception type of the database layer: every failure of the client library, and every
// misuse of this layer (an unknown parameter name, a statement without a transaction), arrives
// as a EDatabaseError. Misuse carries the code 0.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace karuneo::db {

// Firebird status codes that callers branch on.
inline constexpr long kGdsIoError = 335544344;           // file missing or unreadable
inline constexpr long kGdsBadCharset = 335544325;        // bad parameters on attach (e.g. lc_ctype)
inline constexpr long kGdsNetworkError = 335544721;      // server unreachable: the request could not be made
inline constexpr long kGdsNetReadError = 335544726;      // the connection broke while reading
inline constexpr long kGdsNetWriteError = 335544727;     // the connection broke while writing
inline constexpr long kGdsLostDbConnection = 335544741;  // the client library's own "connection lost"
inline constexpr long kGdsAttachmentShutdown = 335544856;     // the server shut this attachment down
inline constexpr long kGdsUnknownTable = 335544569;           // dynamic SQL error (unknown table, ...)
inline constexpr long kGdsLoginFailed = 335544472;            // wrong user name or password
inline constexpr long kGdsValidationError = 335740952;        // validation found damage
inline constexpr long kGdsBadDbFormat = 335544323;            // the file is not a database of this engine
inline constexpr long kGdsDeadlock = 335544336;               // deadlock / update conflict (wait or no wait)
inline constexpr long kGdsLockConflict = 335544345;           // lock conflict on a no-wait transaction
inline constexpr long kGdsUpdateConflict = 335544451;         // update conflicts with a concurrent update
inline constexpr long kGdsConcurrentTransaction = 335544878;  // concurrent transaction number is ...

class EDatabaseError : public std::runtime_error {
public:
    // `message` is UTF-8.
    explicit EDatabaseError(const std::string& message, long gdsCode = 0, int sqlCode = 0,
                            std::string sqlState = {});

    // First status code of the error vector (isc_..., e.g. 335544344); 0 for misuse of the layer.
    long gdsCode() const { return gdsCode_; }
    // The SQL code derived from the status vector (e.g. -204, -902); 0 when there is none.
    int sqlCode() const { return sqlCode_; }
    // Five-character SQLSTATE ("42S02"); empty when there is none.
    const std::string& sqlState() const { return sqlState_; }

    // Every status code of the error vector in order; the first is gdsCode(). Holds only
    // gdsCode() (or nothing for misuse) when the error was not made from a status vector.
    const std::vector<long>& statusCodes() const { return statusCodes_; }
    void setStatusCodes(std::vector<long> codes);

    // The connection this error arrived on no longer works: the server stopped or was killed
    // (a stop shows as a read error, the next call as a write error), it cannot be reached, or it
    // shut this attachment down (an administrator deleted it from MON$ATTACHMENTS). Closing the
    // connection and opening it again is the only way on; nothing on it can be retried.
    bool IsConnectionLost() const;

    // Another transaction holds or changed the same record or object: trying again later, after
    // that transaction ends, may succeed.
    bool IsLockConflict() const;

    // The file opened is not a database this engine reads (another format, or no header at all).
    bool IsNotADatabase() const;

    // The name of the database the failure concerns, as it was given to connect or create
    // ("host:path" or a local path); empty when the failure concerns no particular database.
    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string name) { databaseName_ = std::move(name); }

private:
    long gdsCode_;
    int sqlCode_;
    std::string sqlState_;
    std::vector<long> statusCodes_;
    std::string databaseName_;
};

}  // namespace karuneo::db
