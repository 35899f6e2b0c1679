// The root of the statements layer's errors: a record of the books that a statement or its
// schedules cannot be computed from.
#pragma once

#include <stdexcept>

namespace karuneo::statements {

class EStatementsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karuneo::statements
