// The DDL scripts of the two databases, compiled into the program so that an installed
// program needs no source tree to create them.
#pragma once

#include <string_view>

namespace karuneo::schema {

// The system database: operators, settings, eras, the data list.
std::string_view SystemSchemaSql();
// One client's user database: basic settings, accounts, balances, statement tables.
std::string_view UserSchemaSql();

}  // namespace karuneo::schema
