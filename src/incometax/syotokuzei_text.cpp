#include "incometax/syotokuzei_text.h"

#include "core/text.h"
#include "engine/tax.h"

namespace karuneo::incometax {

namespace {

bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

}  // namespace

std::string AmountText(Amount amount) {
    const Amount yen = engine::RoundYen(engine::kRoundHalfAway, amount);
    if (yen.isZero()) return {};
    return std::to_string(yen.raw() / Amount::kScale);
}

std::string CountText(int value) { return value == 0 ? std::string() : std::to_string(value); }

std::string FixedWidthText(std::string_view text, int width) {
    // PadRightCut already turns a character split at the end into a blank; the trim then
    // removes it together with the padding. Full-width spaces are data here and stay.
    const std::string padded = PadRightCut(text, width);
    std::string_view view(padded);
    while (!view.empty() && IsBlankOrControl(static_cast<unsigned char>(view.front()))) view.remove_prefix(1);
    while (!view.empty() && IsBlankOrControl(static_cast<unsigned char>(view.back()))) view.remove_suffix(1);
    return std::string(view);
}

}  // namespace karuneo::incometax
