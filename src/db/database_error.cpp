#include "db/database_error.h"

#include <algorithm>
#include <utility>

namespace karuneo::db {

namespace {

// What Firebird 3 reports, in client mode, when the attachment is gone (tried against a server
// stopped with SIGTERM or SIGKILL while attached: 335544726 on the first call, 335544727 on the
// next; a new attach to the stopped server: 335544721; an attachment deleted from
// MON$ATTACHMENTS: 335544856 on every call). 335544741 is the client library's own word for the
// same condition.
constexpr long kConnectionLostCodes[] = {kGdsNetworkError, kGdsNetReadError, kGdsNetWriteError,
                                         kGdsLostDbConnection, kGdsAttachmentShutdown};

bool isConnectionLostCode(long code) {
    return std::find(std::begin(kConnectionLostCodes), std::end(kConnectionLostCodes), code) !=
           std::end(kConnectionLostCodes);
}

constexpr long kLockConflictCodes[] = {kGdsDeadlock, kGdsLockConflict, kGdsUpdateConflict,
                                       kGdsConcurrentTransaction};

template <std::size_t N>
bool anyOf(const long (&codes)[N], const std::vector<long>& seen) {
    return std::any_of(seen.begin(), seen.end(), [&](long code) {
        return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
    });
}

}  // namespace

EDatabaseError::EDatabaseError(const std::string& message, long gdsCode, int sqlCode, std::string sqlState)
    : std::runtime_error(message), gdsCode_(gdsCode), sqlCode_(sqlCode), sqlState_(std::move(sqlState)) {
    if (gdsCode_ != 0) statusCodes_.push_back(gdsCode_);
}

void EDatabaseError::setStatusCodes(std::vector<long> codes) { statusCodes_ = std::move(codes); }

bool EDatabaseError::IsConnectionLost() const {
    return isConnectionLostCode(gdsCode_) ||
           std::any_of(statusCodes_.begin(), statusCodes_.end(), isConnectionLostCode);
}

bool EDatabaseError::IsLockConflict() const { return anyOf(kLockConflictCodes, statusCodes_); }

bool EDatabaseError::IsNotADatabase() const {
    constexpr long kNotADatabase[] = {kGdsBadDbFormat};
    return anyOf(kNotADatabase, statusCodes_);
}

}  // namespace karuneo::db
