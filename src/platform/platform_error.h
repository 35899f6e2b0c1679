// The root of the platform layer's errors: a lock, a folder or an output path the system refuses.
#pragma once

#include <stdexcept>

namespace karuneo::platform {

class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karuneo::platform
