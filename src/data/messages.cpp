/*
 * Implements the standard-error message interface and UTF-8 repair. StderrMessages prints each
 * message after a type word, turns the box line break "\r" into a newline, and answers as if the
 * first button were pressed. RepairUtf8 walks the text with utf8CharLength, copying each
 * well-formed character and replacing each byte that starts none with U+FFFD.
 * StandardErrorMessages hands out one shared instance.
 */
#include "data/messages.h"

#include <iostream>

namespace karuneo::data {

namespace {

const char* typeWord(DialogType type) {
    switch (type) {
        case DialogType::Information:
            return "information";
        case DialogType::Warning:
            return "warning";
        case DialogType::Error:
            return "error";
        case DialogType::Confirmation:
            return "question";
    }
    // Reached only for a value outside the enumerators, because every listed case returns.
    return "message";
}

class StderrMessages final : public TMessages {
public:
    Answer show(DialogType type, const std::string& text, Buttons buttons) override {
        std::string shown = text;
        for (char& c : shown) {
            if (c == '\r') c = '\n';
        }
        std::cerr << typeWord(type) << ": " << shown << "\n";
        switch (buttons) {
            case Buttons::Ok:
            case Buttons::OkCancel:
                return Answer::Ok;
            case Buttons::YesNo:
            case Buttons::YesNoCancel:
                return Answer::Yes;
        }
        return Answer::Ok;
    }
};

// Length of the well-formed UTF-8 character at the start of `s`; 0 when there is none.
std::size_t utf8CharLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) return 1;
    std::size_t more = 0;
    // Bounds for the first continuation byte. The lead bytes E0, ED, F0 and F4 narrow them, which
    // rejects overlong forms, surrogates and code points above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        // C0, C1, the continuation bytes 80 to BF and F5 to FF can never start a character.
        return 0;
    }
    // A sequence cut short by the end of the text counts as malformed.
    if (s.size() <= more) return 0;
    for (std::size_t i = 1; i <= more; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    }
    return more + 1;
}

}  // namespace

std::string RepairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = utf8CharLength(text);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            // Only one byte is dropped, so a valid character starting at the next byte survives.
            // For the bytes E3 41, E3 becomes U+FFFD and 41 stays "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

TMessages& StandardErrorMessages() {
    // A function-local static, built once on first use and shared by every caller.
    static StderrMessages messages;
    return messages;
}

}  // namespace karuneo::data
