// The root of the export layer's errors: a document that cannot be built or a run that fails.
#pragma once

#include <stdexcept>

namespace karuneo::exporting {

class EExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karuneo::exporting
