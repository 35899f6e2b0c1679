// The root of the data layer's errors: a data set, its information file, the environment or the
// settings that cannot be used. Database failures keep their own type (db::EDatabaseError) so
// callers can branch on the Firebird code.
#pragma once

#include <stdexcept>

namespace karuneo::data {

class EDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karuneo::data
