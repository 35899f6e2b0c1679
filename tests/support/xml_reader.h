// A small reader of the intermediate files this program writes, for structure checks in tests:
// the declaration, elements, attributes and text (entities and character references decoded).
// Input is CP932 (or UTF-8 when the declaration says so); every string it gives back is UTF-8.
// Comments, processing instructions after the declaration, CDATA and DOCTYPE are not supported.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karuneo::test {

class XmlReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // the element's own character data, concatenated
    std::vector<XmlElement> children;

    // First child of that name; nullptr when there is none.
    const XmlElement* child(std::string_view childName) const;
    // The element at a "/"-separated path of child names below this one; throws XmlReadError
    // naming the path when a step is missing.
    const XmlElement& at(std::string_view path) const;
    // Text of the element at the path.
    const std::string& textAt(std::string_view path) const { return at(path).text; }
    std::vector<std::string> childNames() const;
    std::optional<std::string> attribute(std::string_view attrName) const;
};

struct XmlDocument {
    std::string declaration;  // the text between "<?xml" and "?>", trimmed
    XmlElement root;
};

// Parses a whole document; throws XmlReadError on anything malformed (unclosed or mismatched
// tags, an unknown entity, text after the root, a character or character reference that XML 1.0
// cannot carry) and EEncodingError on bytes that are not CP932.
XmlDocument ParseXml(std::string_view bytes);
XmlDocument ReadXmlFile(const std::filesystem::path& path);

}  // namespace karuneo::test
