#include "core/text.h"

#include <stdexcept>

#include "core/cp932.h"

namespace karuneo {

namespace {

constexpr std::string_view kZenkakuSpace = "\xE3\x80\x80";  // U+3000, 0x8140 in CP932

// One character of a text: its UTF-8 bytes and the CP932 bytes it takes.
struct Glyph {
    std::string_view utf8;
    int width;
};

std::size_t utf8SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

// Splits UTF-8 text into characters with their CP932 widths. The text is converted once; since
// every character becomes exactly one CP932 character, walking both side by side gives each
// character's width. Characters CP932 cannot hold come back as "?" and are given width 2.
std::vector<Glyph> glyphs(std::string_view text) {
    std::string sjis = Utf8ToCp932(text, Unmappable::Replace);  // also rejects invalid UTF-8
    std::vector<Glyph> out;
    out.reserve(text.size());
    std::size_t s = 0;
    for (std::size_t u = 0; u < text.size();) {
        std::size_t ulen = utf8SequenceLength(static_cast<unsigned char>(text[u]));
        if (s >= sjis.size() || u + ulen > text.size()) {
            throw std::logic_error("CP932 conversion did not map characters one to one");
        }
        std::string_view ch = text.substr(u, ulen);
        int width = IsLeadByte(static_cast<unsigned char>(sjis[s])) ? 2 : 1;
        bool unmappable = sjis[s] == '?' && ch != "?";
        out.push_back({ch, unmappable ? 2 : width});
        u += ulen;
        s += static_cast<std::size_t>(width);
    }
    return out;
}

int checkedWidth(int n) {
    if (n > kMaxTextWidth) throw std::out_of_range("text width " + std::to_string(n) + " is out of range");
    return n < 0 ? 0 : n;
}

bool isTrimmedByte(unsigned char c) { return c <= 0x20 || c == 0x7F; }

}  // namespace

std::string Spaces(int n) {
    if (n <= 0 || n > 510) return {};
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string PadRightCut(std::string_view text, int n) {
    n = checkedWidth(n);
    std::string out;
    int used = 0;
    for (const Glyph& g : glyphs(text)) {
        if (used + g.width > n) break;
        out += g.utf8;
        used += g.width;
    }
    // Text converted from UTF-8 is well-formed CP932, so of the byte repairs (a lead byte before
    // a non-trail byte, a lead byte in the last position) only the last can arise: it is the
    // character cut in half at the end, and its lead byte becomes a blank along with the padding.
    out.append(static_cast<std::size_t>(n - used), ' ');
    return out;
}

std::string PadLeftCut(std::string_view text, int n) {
    n = checkedWidth(n);
    std::vector<Glyph> gs = glyphs(text);
    std::size_t first = gs.size();
    int used = 0;
    while (first > 0 && used + gs[first - 1].width <= n) {
        --first;
        used += gs[first].width;
    }
    std::string out(static_cast<std::size_t>(n - used), ' ');
    for (std::size_t i = first; i < gs.size(); ++i) out += gs[i].utf8;
    return out;
}

std::string TrimZenkaku(std::string_view text) {
    bool changed = true;
    while (changed && !text.empty()) {
        changed = false;
        while (!text.empty() && isTrimmedByte(static_cast<unsigned char>(text.front()))) {
            text.remove_prefix(1);
            changed = true;
        }
        while (!text.empty() && isTrimmedByte(static_cast<unsigned char>(text.back()))) {
            text.remove_suffix(1);
            changed = true;
        }
        while (text.starts_with(kZenkakuSpace)) {
            text.remove_prefix(kZenkakuSpace.size());
            changed = true;
        }
        while (text.ends_with(kZenkakuSpace)) {
            text.remove_suffix(kZenkakuSpace.size());
            changed = true;
        }
    }
    return std::string(text);
}

std::string RemoveSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (text.front() == ' ') {
            text.remove_prefix(1);
        } else if (text.starts_with(kZenkakuSpace)) {
            text.remove_prefix(kZenkakuSpace.size());
        } else {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    return out;
}

int SplitByDelimiter(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts) {
    if (delimiter.empty()) throw std::invalid_argument("empty delimiter");
    parts.clear();
    // Searching the UTF-8 text (not CP932 bytes) means a delimiter such as "\" can never match
    // the second byte of a double-byte character.
    if (std::size_t comment = text.find("//"); comment != std::string_view::npos)
        text = text.substr(0, comment);
    if (text.empty()) return 0;
    int found = 0;
    for (std::size_t at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter)) {
        parts.emplace_back(text.substr(0, at));
        text.remove_prefix(at + delimiter.size());
        ++found;
    }
    parts.emplace_back(text);
    return found;
}

Amount StrToCurrZero(std::string_view text) { return Amount::parse(text).value_or(Amount()); }

std::size_t Cp932ByteLength(std::string_view text) {
    std::size_t n = 0;
    for (const Glyph& g : glyphs(text)) n += static_cast<std::size_t>(g.width);
    return n;
}

std::string CutToBytes(std::string_view text, int n) {
    n = n < 0 ? 0 : n;
    std::size_t end = 0;
    int used = 0;
    for (const Glyph& g : glyphs(text)) {
        if (used + g.width > n) break;
        used += g.width;
        end = static_cast<std::size_t>(g.utf8.data() - text.data()) + g.utf8.size();
    }
    return std::string(text.substr(0, end));
}

std::vector<std::string> SplitToWidth(std::string_view text, int width) {
    if (width <= 0) throw std::invalid_argument("split width must be positive, got " + std::to_string(width));
    std::vector<std::string> pieces(1);
    int used = 0;
    for (const Glyph& g : glyphs(text)) {
        if (used > 0 && used + g.width > width) {
            pieces.emplace_back();
            used = 0;
        }
        pieces.back() += g.utf8;
        used += g.width;
    }
    return pieces;
}

}  // namespace karuneo
