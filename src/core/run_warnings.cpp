/*
 * Keeps warning texts in arrival order behind one mutex that every method takes.
 */
#include "core/run_warnings.h"

#include <utility>

namespace karuneo {

void TRunWarnings::Add(std::string text) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(text));
}

std::vector<std::string> TRunWarnings::Items() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, which the caller can read after the lock is released.
    return items_;
}

bool TRunWarnings::Empty() const {
    std::lock_guard lock(mutex_);
    return items_.empty();
}

void TRunWarnings::Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
}

}  // namespace karuneo
