/*
 * Fills TMojiBunkatu's piece list from SplitByDelimiter or SplitToWidth, replacing any earlier
 * pieces, and checks the bounds of indexed access to them.
 */
#include "core/moji_bunkatu.h"

#include <stdexcept>

#include "core/text.h"

namespace karuneo {

int TMojiBunkatu::SplitDelimited(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> parts;
    // SplitByDelimiter's count is returned as it is, while Count() gives the number of pieces kept
    // in items_.
    int found = SplitByDelimiter(text, delimiter, parts);
    items_ = std::move(parts);
    return found;
}

int TMojiBunkatu::SplitFixed(std::string_view text, int width) {
    items_ = SplitToWidth(text, width);
    return Count();
}

const std::string& TMojiBunkatu::Strings(int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("piece " + std::to_string(index) + " of " + std::to_string(Count()));
    }
    return items_[static_cast<std::size_t>(index)];
}

}  // namespace karuneo
