// The database login used when the local settings name none. The password is a setting, read
// from the environment when given there, so that no code path carries it as a literal.
#pragma once

#include <string>

namespace karuneo {

// Database user when none is configured (stored upper-case).
std::string DefaultDbUser();
// Database password when none is configured (stored lower-case): $KARUNEO_DB_PASSWORD when set,
// else the installation's default.
std::string DefaultDbPassword();

}  // namespace karuneo
