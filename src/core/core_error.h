// The root of the helpers' errors: a value that cannot be represented, text that cannot be
// converted, a settings file that cannot be read or written.
#pragma once

#include <stdexcept>

namespace karuneo {

class ECoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An Amount result outside the 64-bit range, a division by zero, a value that is no number.
class EAmountError : public ECoreError {
public:
    using ECoreError::ECoreError;
};

}  // namespace karuneo
