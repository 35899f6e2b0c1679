#include "export/xml_save_doc.h"

#include <algorithm>
#include <utility>

#include "core/atomic_file.h"
#include "core/cp932.h"

namespace karuneo::exporting {

struct TXmlElement {
    std::string name;                                             // escaped
    std::vector<std::pair<std::string, std::string>> attributes;  // escaped
    std::string text;                                             // escaped
    std::vector<TXmlElement*> children;
    TXmlElement* parent = nullptr;
    std::string source;  // the record the texts below come from, for warnings
};

namespace {

bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// An escaped name that still is a name: the escape table turns & < > " ' into entities, whose
// "&" and ";" no name may hold, so such a name is refused here instead of written broken.
void CheckName(const std::string& name, const char* what) {
    bool ok = !name.empty() && IsNameStart(static_cast<unsigned char>(name[0]));
    for (size_t i = 1; ok && i < name.size(); ++i) ok = IsNameChar(static_cast<unsigned char>(name[i]));
    if (!ok) throw EXmlError(std::string("invalid XML ") + what + " name \"" + name + "\"");
}

bool IsUtf8Name(std::string_view encoding) {
    std::string lower;
    for (char c : encoding) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "utf-8" || lower == "utf8";
}

void WriteElement(const TXmlElement& e, std::string& out) {
    out += '<';
    out += e.name;
    for (const auto& [name, value] : e.attributes) {
        out += ' ';
        out += name;
        out += "=\"";
        out += value;
        out += '"';
    }
    if (e.text.empty() && e.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    out += e.text;
    for (const TXmlElement* child : e.children) WriteElement(*child, out);
    out += "</";
    out += e.name;
    out += '>';
}

// XML 1.0 carries no C0 control character but TAB, LF and CR, not even as a reference; DEL is
// allowed by the grammar but is no text an importer expects.
bool IsControl(char32_t cp) { return (cp < 0x20 && cp != 0x09 && cp != 0x0A && cp != 0x0D) || cp == 0x7F; }

// The element's path from the root, each step with its first attribute ("ROW[COUNT=2]"), and the
// nearest source named on the way.
std::string Where(const TXmlElement& e) {
    std::string path;
    std::string source;
    for (const TXmlElement* p = &e; p != nullptr; p = p->parent) {
        std::string step = p->name;
        if (!p->attributes.empty())
            step += "[" + p->attributes[0].first + "=" + p->attributes[0].second + "]";
        path = path.empty() ? step : step + "/" + path;
        if (source.empty()) source = p->source;
    }
    return source.empty() ? path : path + " (" + source + ")";
}

}  // namespace

TXmlSaveDoc::TXmlSaveDoc(std::string version, std::string encoding, std::string standalone)
    : version_(std::move(version)), encoding_(std::move(encoding)), standalone_(std::move(standalone)) {}

TXmlSaveDoc::~TXmlSaveDoc() = default;

std::string TXmlSaveDoc::Escape(std::string_view text) {
    // One pass gives the same result as the five replacements in table order (& first), since
    // no replacement creates a character a later step would replace again.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

TXmlNode TXmlSaveDoc::NewElement(TXmlNode parent, std::string_view name) {
    auto element = std::make_unique<TXmlElement>();
    element->name = Escape(name);
    CheckName(element->name, "element");
    element->parent = parent;
    TXmlNode node = element.get();
    elements_.push_back(std::move(element));
    if (parent != nullptr) parent->children.push_back(node);
    return node;
}

void TXmlSaveDoc::SetSource(TXmlNode node, std::string source) {
    if (node != nullptr) node->source = std::move(source);
}

std::string TXmlSaveDoc::Carried(TXmlNode node, std::string_view what, std::string_view text) {
    std::string out;
    std::vector<char32_t> blanked;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && IsControl(u)) {
            blanked.push_back(u);
            out += ' ';
        } else {
            out += c;
        }
    }
    std::vector<char32_t> referenced;
    if (!IsUtf8Name(encoding_)) Utf8ToCp932(out, Unmappable::CharRef, &referenced);
    if (warnings_ == nullptr || (blanked.empty() && referenced.empty())) return out;

    // One line per element and character, in the order met.
    const std::string where = Where(*node) + (what.empty() ? "" : " " + std::string(what));
    auto report = [&](const std::vector<char32_t>& chars, auto line) {
        std::vector<char32_t> seen;
        for (char32_t cp : chars) {
            if (std::find(seen.begin(), seen.end(), cp) != seen.end()) continue;
            seen.push_back(cp);
            const auto n = std::count(chars.begin(), chars.end(), cp);
            warnings_->Add(where + ": " + line(cp) + (n > 1 ? "（" + std::to_string(n) + "箇所）" : ""));
        }
    };
    report(blanked,
           [](char32_t cp) { return "制御文字 " + CodePointName(cp) + " を空白に置き換えました。"; });
    report(referenced, [](char32_t cp) {
        const std::string ref = "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        if (cp == 0xFFFD)
            return "Shift_JIS として読めなかった文字 " + CodePointName(cp) + " を文字参照 " + ref +
                   " で書き出しました。";
        return "Shift_JIS にない文字 " + CodePointName(cp) + " を文字参照 " + ref + " で書き出しました。";
    });
    return out;
}

TXmlNode TXmlSaveDoc::AddRoot(std::string_view name, std::string_view namespaceUri) {
    TXmlNode root = NewElement(nullptr, name);
    if (!namespaceUri.empty()) root->attributes.emplace_back("xmlns", Escape(namespaceUri));
    root_ = root;
    return root;
}

void TXmlSaveDoc::SetAttribute(TXmlNode node, std::string_view name, std::string_view value) {
    if (name.empty()) return;
    std::string escaped = Escape(name);
    CheckName(escaped, "attribute");
    std::string carried = Carried(node, "@" + escaped, value);
    node->attributes.emplace_back(std::move(escaped), Escape(carried));
}

TXmlNode TXmlSaveDoc::AddGroup(TXmlNode parent, std::string_view name, std::string_view attrName,
                               std::string_view attrValue) {
    if (parent == nullptr) parent = root_;
    if (parent == nullptr) throw EXmlError("no document element to add \"" + std::string(name) + "\" to");
    TXmlNode node = NewElement(parent, name);
    SetAttribute(node, attrName, attrValue);
    return node;
}

void TXmlSaveDoc::AddValue(TXmlNode parent, std::string_view name, std::string_view text,
                           std::string_view attrName, std::string_view attrValue) {
    TXmlNode node = AddGroup(parent, name, attrName, attrValue);
    node->text = Escape(Carried(node, {}, text));
}

TXmlNode TXmlSaveDoc::Root() const { return root_; }

std::string TXmlSaveDoc::ToBytes() const {
    if (root_ == nullptr) throw EXmlError("the document has no document element");
    std::string out = "<?xml version=\"" + Escape(version_) + "\" encoding=\"" + Escape(encoding_) + "\"";
    if (!standalone_.empty()) out += " standalone=\"" + Escape(standalone_) + "\"";
    out += "?>\r\n";
    WriteElement(*root_, out);
    if (IsUtf8Name(encoding_)) return out;
    // The references made here start with "&" but are not escaped: they are markup of the file.
    return Utf8ToCp932(out, Unmappable::CharRef);
}

void TXmlSaveDoc::SaveToFile(const std::filesystem::path& path) const {
    if (path.empty() || !path.has_filename()) throw EXmlError("no output file named");
    std::string bytes = ToBytes();
    TReplaceOptions options;
    // Whoever made the earlier file read-only meant it to stay as it is.
    options.refuseReadOnly = true;
    try {
        ReplaceFileAtomically(path, bytes, options);
    } catch (const EAtomicFileError& e) {
        throw EXmlError(e.what());
    }
}

}  // namespace karuneo::exporting
