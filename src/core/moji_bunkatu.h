// Splitting a text into a list of pieces, either at a delimiter or into fixed CP932 widths
// (for printing long remarks over several lines of a form).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karuneo {

class TMojiBunkatu {
public:
    // Splits at `delimiter` with the rules of SplitByDelimiter (a "//" comment is dropped, empty
    // text gives no pieces). Returns the number of delimiters found.
    int SplitDelimited(std::string_view text, std::string_view delimiter);

    // Cuts the text into pieces of at most `width` CP932 bytes from the left without splitting a
    // double-byte character (see SplitToWidth). Empty text gives one empty piece. Returns the
    // number of pieces.
    int SplitFixed(std::string_view text, int width);

    int Count() const { return static_cast<int>(items_.size()); }
    // The piece at `index`; std::out_of_range outside 0 to Count() - 1.
    const std::string& Strings(int index) const;
    const std::vector<std::string>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<std::string> items_;
};

}  // namespace karuneo
