/*
 * Turns a whole XML text into a tree of XmlElement values that tests can query. ParseXml removes
 * an optional leading declaration. Unless the declaration names UTF-8, it converts the remaining
 * bytes from CP932, so the Parser always reads UTF-8. The Parser is recursive descent: it moves
 * one offset through the text and throws XmlReadError with that offset at the first malformed
 * construct. The XmlElement lookups search children and attributes in document order and return
 * the first name that matches. ReadXmlFile only reads the raw bytes and passes them to ParseXml.
 */
#include "support/xml_reader.h"

#include <fstream>
#include <iterator>

#include "core/cp932.h"

namespace karuneo::test {

namespace {

// Encodes one code point as 1 to 4 UTF-8 bytes, chosen by its size. For example, U+00E9 is below
// 0x800 and becomes 0xC3 0xA9. Callers pass only values that IsXmlChar accepted, so cp never goes
// above 0x10FFFF.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// XML 1.0's Char production: TAB, LF, CR and U+0020 onward, without surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(unsigned long cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Keeps a view of the text and one read offset. Each helper moves pos_ past what it consumed, so
// the offset in an error message shows where parsing stopped. The view must not outlive the string
// it was built from.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Whitespace is allowed before and after the single root element. Anything else after the root
    // fails.
    XmlElement Document() {
        SkipBlanks();
        XmlElement root = Element();
        SkipBlanks();
        if (pos_ != s_.size()) Fail("content after the document element");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw XmlReadError(what + " at offset " + std::to_string(pos_));
    }
    bool AtEnd() const { return pos_ >= s_.size(); }
    bool StartsWith(std::string_view t) const { return s_.substr(pos_).starts_with(t); }
    void Expect(char c) {
        if (AtEnd() || s_[pos_] != c) Fail(std::string("expected '") + c + "'");
        ++pos_;
    }
    void SkipBlanks() {
        while (!AtEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
            ++pos_;
    }
    // A name runs until whitespace or one of the listed markup characters. It is not checked
    // against XML's naming rules, so names like "1x" or "a:b" are accepted. An empty name fails.
    std::string Name() {
        size_t start = pos_;
        while (!AtEnd()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/' || c == '=' ||
                c == '<' || c == '&' || c == '"' || c == '\'' || c == ';')
                break;
            ++pos_;
        }
        if (pos_ == start) Fail("expected a name");
        return std::string(s_.substr(start, pos_ - start));
    }
    // Decodes character data and attribute values. A raw '<' fails. ASCII bytes that XML cannot
    // carry fail. Bytes of 0x80 and above are copied unchecked, because they are parts of UTF-8
    // sequences. For example, "&#x41;" takes the hex path: the digits "41" give cp 0x41, which is
    // appended as "A".
    std::string Decode(std::string_view raw) const {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                if (raw[i] == '<') Fail("'<' in character data");
                if (!IsXmlChar(static_cast<unsigned char>(raw[i])) &&
                    static_cast<unsigned char>(raw[i]) < 0x80)
                    Fail("a character XML 1.0 cannot carry in character data");
                out += raw[i];
                continue;
            }
            size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos) Fail("unterminated entity");
            std::string_view ent = raw.substr(i + 1, semi - i - 1);
            if (ent == "amp")
                out += '&';
            else if (ent == "lt")
                out += '<';
            else if (ent == "gt")
                out += '>';
            else if (ent == "quot")
                out += '"';
            else if (ent == "apos")
                out += '\'';
            else if (ent.size() > 1 && ent[0] == '#') {
                // ent.size() > 1 guarantees that ent[1] exists. "&#x;" leaves the digits empty,
                // and that fails on the next line.
                bool hex = ent[1] == 'x' || ent[1] == 'X';
                std::string digits(ent.substr(hex ? 2 : 1));
                if (digits.empty()) Fail("empty character reference");
                size_t used = 0;
                unsigned long cp = std::stoul(digits, &used, hex ? 16 : 10);
                // used must equal the digit count. For "&#12ab;" in decimal, stoul stops at 'a',
                // so the reference is rejected.
                if (used != digits.size() || !IsXmlChar(cp)) Fail("bad character reference");
                AppendUtf8(out, cp);
            } else {
                Fail("unknown entity &" + std::string(ent) + ";");
            }
            // i jumps to the ';', and the loop's ++i then steps past it.
            i = semi;
        }
        return out;
    }
    // Reads the start tag and its attributes, then alternates between text runs and child elements
    // until the matching end tag. Recursion goes as deep as the elements are nested.
    XmlElement Element() {
        Expect('<');
        XmlElement e;
        e.name = Name();
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Fail("unterminated start tag");
            if (StartsWith("/>")) {
                pos_ += 2;
                return e;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            std::string attr = Name();
            SkipBlanks();
            Expect('=');
            SkipBlanks();
            if (AtEnd() || (s_[pos_] != '"' && s_[pos_] != '\'')) Fail("unquoted attribute value");
            char quote = s_[pos_++];
            // The value ends at the next quote of the same kind, so the other kind of quote may
            // appear inside it. Decode still rejects a raw '<' in the value.
            size_t end = s_.find(quote, pos_);
            if (end == std::string_view::npos) Fail("unterminated attribute value");
            e.attributes.emplace_back(attr, Decode(s_.substr(pos_, end - pos_)));
            pos_ = end + 1;
        }
        for (;;) {
            // Each text run up to the next '<' is decoded and appended. Text broken up by child
            // elements therefore ends up as one concatenated string.
            size_t lt = s_.find('<', pos_);
            if (lt == std::string_view::npos) Fail("unclosed element <" + e.name + ">");
            e.text += Decode(s_.substr(pos_, lt - pos_));
            pos_ = lt;
            if (StartsWith("</")) {
                pos_ += 2;
                std::string closing = Name();
                if (closing != e.name) Fail("</" + closing + "> closes <" + e.name + ">");
                SkipBlanks();
                Expect('>');
                return e;
            }
            // Any '<' that does not begin an end tag is parsed as the start of a child element.
            e.children.push_back(Element());
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace

// Returns the first child in document order. Later children with the same name are reached only
// through the children vector.
const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const XmlElement& c : children) {
        if (c.name == childName) return &c;
    }
    return nullptr;
}

// Follows one child per "/"-separated step. For "a/b" it finds child a, then a's child b. An empty
// path returns this element. An empty step, as in "a//b", always throws, because Name never
// produces an empty name.
const XmlElement& XmlElement::at(std::string_view path) const {
    const XmlElement* e = this;
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        e = e->child(step);
        if (e == nullptr) throw XmlReadError("no element " + std::string(path) + " below <" + name + ">");
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return *e;
}

std::vector<std::string> XmlElement::childNames() const {
    std::vector<std::string> names;
    for (const XmlElement& c : children) names.push_back(c.name);
    return names;
}

// Duplicate attributes are not rejected at parse time. This lookup returns the value of the first
// one.
std::optional<std::string> XmlElement::attribute(std::string_view attrName) const {
    for (const auto& [n, v] : attributes) {
        if (n == attrName) return v;
    }
    return std::nullopt;
}

XmlDocument ParseXml(std::string_view bytes) {
    XmlDocument doc;
    std::string_view rest = bytes;
    bool utf8 = false;
    // A declaration is recognised only at the very first byte. Leading whitespace or a byte-order
    // mark makes the parser treat "<?xml" as an element name and fail.
    if (rest.starts_with("<?xml")) {
        size_t end = rest.find("?>");
        if (end == std::string_view::npos) throw XmlReadError("unterminated XML declaration");
        std::string_view decl = rest.substr(5, end - 5);
        while (!decl.empty() && decl.front() == ' ') decl.remove_prefix(1);
        while (!decl.empty() && decl.back() == ' ') decl.remove_suffix(1);
        doc.declaration = std::string(decl);
        // The encoding is chosen only by searching the trimmed declaration for "UTF-8" or "utf-8".
        // Any other encoding name leads to the CP932 path.
        utf8 = doc.declaration.find("UTF-8") != std::string::npos ||
               doc.declaration.find("utf-8") != std::string::npos;
        rest.remove_prefix(end + 2);
    }
    std::string text = utf8 ? std::string(rest) : Cp932ToUtf8(rest, true);
    doc.root = Parser(text).Document();
    return doc;
}

XmlDocument ReadXmlFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged, including CR, so the result matches what ParseXml
    // would receive from memory.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw XmlReadError("cannot open " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseXml(bytes);
}

}  // namespace karuneo::test
