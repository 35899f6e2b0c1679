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

// `login` (any record with `user` and `password`, such as a connection's parameters) with the
// default user and password; its other members stay as given. The one way to build the default
// login, so that no caller copies the two values itself.
template <class Login>
Login WithDefaultLogin(Login login = {}) {
    login.user = DefaultDbUser();
    login.password = DefaultDbPassword();
    return login;
}

}  // namespace karuneo
