// Text helpers. Texts are UTF-8; every width is counted in CP932 (Shift_JIS) bytes, because
// that is how the files and database columns we write measure their fields.
//
// Widths of characters:
// - ASCII and half-width katakana take one byte, other CP932 characters two. "¥" (U+00A5) and
//   "‾" (U+203E) take one byte, as CP932 writes them as 0x5C and 0x7E.
// - A character CP932 cannot hold (an emoji, most non-Japanese letters) counts as two bytes, the
//   width of a full-width character, and is kept unchanged in the result. We prefer keeping the
//   data to replacing it here: whether it finally becomes "?", a character reference or an error
//   is decided where the text leaves the program (see Unmappable in core/cp932.h).
// - Cutting never produces a broken character: the results are always valid UTF-8, built from
//   whole characters of the input plus blanks. Each character keeps its own UTF-8 form, so a
//   round trip through CP932 does not change it (U+301C stays U+301C).
//
// Functions that take UTF-8 throw EEncodingError on invalid UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/amount.h"

namespace karuneo {

// Widths above this are refused with std::out_of_range: no field is anywhere near it, and a
// larger value is a caller's mistake that would otherwise allocate without bound.
inline constexpr int kMaxTextWidth = 1 << 20;

// n blanks; empty for n <= 0 and for n above 510.
std::string Spaces(int n);

// The text followed by blanks, or cut, to exactly n bytes. A double-byte character cut in half
// at the end becomes a blank. n <= 0 gives empty text.
std::string PadRightCut(std::string_view text, int n);

// Blanks in front of the text, or its last n bytes. The second half of a double-byte character
// cut at the front cannot exist on its own in UTF-8 and becomes a blank, so the width stays
// exactly n; nothing else is repaired. n <= 0 gives empty text.
std::string PadLeftCut(std::string_view text, int n);

// Removes blanks, control characters (U+0000-U+001F, U+007F) and full-width spaces ("　") from
// both ends.
std::string TrimZenkaku(std::string_view text);

// Removes every blank and every full-width space.
std::string RemoveSpaces(std::string_view text);

// Splits a settings line. Everything from the first "//" on is a comment and dropped. Empty
// text gives 0 and no parts; otherwise `parts` holds the texts between delimiters in order (an
// empty part where two delimiters meet) and the rest after the last delimiter as the final
// part. Returns the number of delimiters found. An empty delimiter throws std::invalid_argument.
int SplitByDelimiter(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts);

// The Amount of a decimal text ("1234.5", " -12 "), zero when the text does not convert.
Amount StrToCurrZero(std::string_view text);

// Number of CP932 bytes the text takes.
std::size_t Cp932ByteLength(std::string_view text);

// The longest front part of the text that fits in n bytes without splitting a character.
// n <= 0 gives empty text.
std::string CutToBytes(std::string_view text, int n);

// Pieces of at most `width` bytes from the left; a double-byte character that would straddle a
// piece's end starts the next piece instead. Empty text gives one empty piece. With width 1 a
// double-byte character cannot fit and takes a piece of its own (two bytes), so nothing is
// lost and the split always advances. A width <= 0 throws std::invalid_argument.
std::vector<std::string> SplitToWidth(std::string_view text, int width);

}  // namespace karuneo
