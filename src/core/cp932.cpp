/*
 * Converts text between UTF-8 and CP932 through iconv, using converters kept per thread.
 * convertRun lets iconv go as far as it can and stops at the first character it rejects. The two
 * public converters then either throw or write a substitute, skip that character, reset the
 * converter and continue with the rest.
 */
#include "core/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace karuneo {

namespace {

struct IconvDeleter {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvDeleter>;

IconvHandle openIconv(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw EEncodingError(std::string("conversion from ") + from + " to " + to + " is not available");
    }
    return IconvHandle(cd);
}

// Every text field read from the database passes through here, so each thread keeps its two
// converters open instead of opening one per call; each use starts from the initial state.
iconv_t cachedIconv(bool toCp932) {
    // Opened on a thread's first call and closed by IconvDeleter when that thread ends; a missing
    // encoding makes openIconv throw from here.
    thread_local IconvHandle toCp(openIconv("CP932", "UTF-8"));
    thread_local IconvHandle fromCp(openIconv("UTF-8", "CP932"));
    iconv_t cd = static_cast<iconv_t>((toCp932 ? toCp : fromCp).get());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

// Length of the UTF-8 sequence starting at s[0] and its code point; 0 when invalid.
std::size_t decodeUtf8(std::string_view s, char32_t& cp) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty()) return 0;
    unsigned char c = b(0);
    std::size_t len;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // 0xC2 is the lowest two-byte lead: 0xC0 and 0xC1 could only encode code points below 0x80, so
    // they are rejected, as are lone continuation bytes 0x80-0xBF.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else
        return 0;
    if (s.size() < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Rejects overlong forms and surrogates. For example E0 80 80 decodes to 0, which is below
    // 0x800, so it yields 0 and the caller treats the text as invalid.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return len;
}

// Converts as much as iconv accepts; returns the number of input bytes left unconverted.
std::size_t convertRun(iconv_t cd, std::string_view& in, std::string& out) {
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buf[4096];
    while (inLeft > 0) {
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        // When the 4096-byte buffer is full, iconv fails with E2BIG after converting what fit;
        // that output is kept and the loop goes on. Any other failure leaves inPtr at the
        // offending bytes and ends the loop.
        std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf, static_cast<std::size_t>(outPtr - buf));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    in = std::string_view(inPtr, inLeft);
    return inLeft;
}

}  // namespace

std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string Utf8ToCp932(std::string_view utf8, Unmappable mode, std::vector<char32_t>* unmapped) {
    iconv_t cd = cachedIconv(true);
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        // A result of 0 means everything converted; otherwise utf8 now starts at the rejected
        // character, which is either invalid UTF-8 or a code point CP932 lacks.
        if (convertRun(cd, utf8, out) == 0) break;
        char32_t cp = 0;
        std::size_t len = decodeUtf8(utf8, cp);
        if (len == 0) throw EEncodingError("invalid UTF-8 text");
        if (unmapped != nullptr && mode != Unmappable::Strict) unmapped->push_back(cp);
        switch (mode) {
            case Unmappable::Strict:
                throw EEncodingError("character " + CodePointName(cp) + " cannot be written in Shift_JIS");
            case Unmappable::CharRef:
                // For example U+1F600 between "a" and "b" gives "a&#128512;b".
                out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
                break;
            case Unmappable::Replace:
                out += '?';
                break;
        }
        utf8.remove_prefix(len);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::string Cp932ToUtf8(std::string_view cp932, bool strict) {
    iconv_t cd = cachedIconv(false);
    std::string out;
    // A double-byte CP932 character becomes three UTF-8 bytes, so 3/2 of the input fits text that
    // is all double-byte.
    out.reserve(cp932.size() * 3 / 2);
    while (!cp932.empty()) {
        if (convertRun(cd, cp932, out) == 0) break;
        if (strict) throw EEncodingError("text is not valid Shift_JIS");
        out += "\xEF\xBF\xBD";  // U+FFFD
        // A lead byte swallows its (unconvertible) trail byte; anything else is one byte.
        std::size_t skip = (IsLeadByte(static_cast<unsigned char>(cp932[0])) && cp932.size() >= 2 &&
                            IsTrailByte(static_cast<unsigned char>(cp932[1])))
                               ? 2
                               : 1;
        // For example 0x81 followed by a space: the space is no trail byte, so only 0x81 is
        // replaced, and the space converts on the next pass.
        cp932.remove_prefix(skip);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace karuneo
