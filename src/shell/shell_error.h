// The root of the shell's errors: a start that cannot go on (identity, version, environment).
#pragma once

#include <stdexcept>

namespace karuneo::shell {

class EShellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karuneo::shell
