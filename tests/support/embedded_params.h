// The login of tests that open databases through the embedded engine only, which checks no
// password: the database's owner is SYSDBA.
#pragma once

#include "db/database.h"

namespace karuneo::test {

inline db::ConnectParams EmbeddedParams() {
    db::ConnectParams p;
    p.user = "SYSDBA";
    p.password = "unused";  // the embedded engine does not check it
    return p;
}

}  // namespace karuneo::test
