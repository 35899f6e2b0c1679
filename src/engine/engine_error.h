// The root of the engine's errors: a computation asked with arguments it cannot serve, or a kind
// of data it does not support.
#pragma once

#include <stdexcept>

namespace karuneo::engine {

class EEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karuneo::engine
