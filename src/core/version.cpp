/*
 * Turns a dotted version text into one comparable number: it splits at dots, parses up to three
 * integer parts, joins them as two-digit fields and reads the result back as one number.
 */
#include "core/version.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace karuneo {

namespace {

// Whole text as an integer of type T, optional leading blanks and sign; `fallback` otherwise.
template <typename T>
T parseInteger(std::string_view text, T fallback) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return fallback;
    T value{};
    // from_chars rejects a leading '+', hence its removal above; it must also use up the whole
    // text, so trailing blanks ("8 ") give the fallback.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

// Empty text gives one empty part, and a trailing dot adds an empty last part; the views point
// into the input.
std::vector<std::string_view> splitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

}  // namespace

long long VersionNumber(std::string_view version) {
    std::vector<std::string_view> parts = splitAtDots(version);
    std::array<std::int32_t, 3> triple{0, 0, 0};
    // Four or more parts leave the triple all zero, so the result is 0.
    if (parts.size() <= triple.size()) {
        for (std::size_t i = 0; i < parts.size(); ++i) triple[i] = parseInteger<std::int32_t>(parts[i], 0);
    }
    char buf[64];
    // Parts below 10 get a leading zero: "8.1.2" gives "080102", read back as 80102.
    std::snprintf(buf, sizeof buf, "%.2d%.2d%.2d", triple[0], triple[1], triple[2]);
    // A negative middle part makes the text unreadable as one number ("08-0100"): it counts as 0.
    return parseInteger<long long>(buf, 0);
}

bool VersionAtLeast(std::string_view have, std::string_view need) {
    long long haveNumber = VersionNumber(have);
    return haveNumber > 0 && haveNumber >= VersionNumber(need);
}

}  // namespace karuneo
