#include "core/login_defaults.h"

#include <cstdlib>

namespace karuneo {

namespace {
// The suite's installation default; kept in this one place.
constexpr const char* kInstalledDefaultUser = "STOWR";
constexpr const char* kInstalledDefaultPassword = "morlet";
}  // namespace

std::string DefaultDbUser() {
    if (const char* v = std::getenv("KARUNEO_DB_USER"); v && *v) return v;
    return kInstalledDefaultUser;
}

std::string DefaultDbPassword() {
    if (const char* v = std::getenv("KARUNEO_DB_PASSWORD"); v && *v) return v;
    return kInstalledDefaultPassword;
}

}  // namespace karuneo
