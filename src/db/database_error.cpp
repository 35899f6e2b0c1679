#include "db/database_error.h"

#include <utility>

namespace karuneo::db {

DatabaseError::DatabaseError(const std::string& message, long gdsCode, int sqlCode, std::string sqlState)
    : std::runtime_error(message), gdsCode_(gdsCode), sqlCode_(sqlCode), sqlState_(std::move(sqlState)) {}

}  // namespace karuneo::db
