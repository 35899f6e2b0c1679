// The root of the admin program's errors: a database, folder or data set it cannot make.
#pragma once

#include <stdexcept>

namespace karuneo::admin {

class EAdminError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karuneo::admin
