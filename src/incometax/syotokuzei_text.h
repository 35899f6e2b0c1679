// How the income-tax document writes its values as element text.
#pragma once

#include <string>
#include <string_view>

#include "core/amount.h"

namespace karuneo::incometax {

// Whole yen, halves away from zero, plain digits with a leading "-" when negative and no
// grouping. An amount that rounds to zero gives empty text, so zero lines are empty elements.
std::string AmountText(Amount amount);

// An Integer in decimal, or empty text for 0 (ages and months of the schedules).
std::string CountText(int value);

// A name held in a fixed-width field of `width` CP932 bytes: padded or cut to that width, a
// double-byte character split by the cut turned into a blank, then blanks and control
// characters removed from both ends. Spare-line names use width 20, special circumstances 80.
std::string FixedWidthText(std::string_view text, int width);

inline constexpr int kSpareNameWidth = 20;
inline constexpr int kNoteWidth = 80;

}  // namespace karuneo::incometax
