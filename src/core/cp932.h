// Conversion between the program's UTF-8 and CP932 (Windows Shift_JIS), the encoding of the
// databases, INI and log files and the intermediate file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"

namespace karuneo {

class EEncodingError : public ECoreError {
public:
    using ECoreError::ECoreError;
};

// What to do with a character that CP932 cannot hold.
enum class Unmappable {
    Strict,   // throw EEncodingError naming the character
    CharRef,  // write it as a decimal numeric character reference "&#NNNN;"
    Replace,  // write "?"
};

// UTF-8 to CP932. Invalid UTF-8 always throws EEncodingError. With `unmapped` given, every code
// point that CP932 cannot hold is appended to it, in text order (CharRef and Replace modes).
std::string Utf8ToCp932(std::string_view utf8, Unmappable mode = Unmappable::Strict,
                        std::vector<char32_t>* unmapped = nullptr);

// CP932 to UTF-8. With strict off, bytes that do not form a CP932 character become U+FFFD;
// with strict on they throw EEncodingError.
std::string Cp932ToUtf8(std::string_view cp932, bool strict = false);

// "U+XXXX" (at least four hex digits) for a code point.
std::string CodePointName(char32_t cp);

// CP932 lead byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// CP932 trail byte (0x40-0x7E, 0x80-0xFC).
constexpr bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

}  // namespace karuneo
