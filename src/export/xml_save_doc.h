// The writer of the intermediate file: one in-memory element tree (a root, group elements that
// hold other elements, value elements that hold text) saved as one CP932 file.
//
// Every name, attribute value and text handed in (UTF-8) goes through Escape() exactly once when
// it is added; the stored, escaped strings are the character data of the file and are written
// as they are. Characters that CP932 cannot hold are written as decimal character references;
// control characters, which XML 1.0 cannot carry even as references, are written as blanks. Each
// such replacement in a text or attribute value is listed in the warnings the writer is given,
// naming the element, the record it came from where known, and the character.
// The file is the XML declaration, CR LF, then the tree without indentation or line breaks.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_warnings.h"
#include "export/export_error.h"

namespace karuneo::exporting {

// An error of the document: an invalid element or attribute name, a missing document element,
// a file that cannot be written. The message names the cause (and the path for file errors).
class EXmlError : public EExportError {
public:
    using EExportError::EExportError;
};

struct TXmlElement;
// Handle of an element; valid while the writer that made it lives. nullptr means "no element".
using TXmlNode = TXmlElement*;

class TXmlSaveDoc {
public:
    // A new empty document. `version` and `encoding` go into the declaration; "standalone" is
    // written only when not empty. Output bytes are CP932 unless the encoding names UTF-8.
    explicit TXmlSaveDoc(std::string version = "1.0", std::string encoding = "Shift_JIS",
                         std::string standalone = {});
    ~TXmlSaveDoc();
    TXmlSaveDoc(const TXmlSaveDoc&) = delete;
    TXmlSaveDoc& operator=(const TXmlSaveDoc&) = delete;

    // The escape table: & < > " ' in that order, each occurrence replaced by its entity.
    static std::string Escape(std::string_view text);

    // Makes the document element (a second call replaces it). A non-empty namespace becomes the
    // root's default namespace (xmlns attribute).
    TXmlNode AddRoot(std::string_view name, std::string_view namespaceUri = {});
    // Appends a group as the last child of `parent`, or of the document element when `parent` is
    // nullptr. An empty attribute name adds no attribute.
    TXmlNode AddGroup(TXmlNode parent, std::string_view name, std::string_view attrName = {},
                      std::string_view attrValue = {});
    // Appends a value element with text (empty text: no content) as the last child of `parent`
    // (nullptr: the document element). An empty attribute name adds no attribute.
    void AddValue(TXmlNode parent, std::string_view name, std::string_view text,
                  std::string_view attrName = {}, std::string_view attrValue = {});

    TXmlNode Root() const;

    // Where replacements of characters are listed; nullptr (the default) lists them nowhere.
    // The list must outlive the writer's last Add call.
    void SetWarnings(TRunWarnings* warnings) { warnings_ = warnings; }
    // Names the record that the texts below `node` come from ("AO_KYUUYO NUMBER=2"), for the
    // warnings.
    void SetSource(TXmlNode node, std::string source);

    // The whole file as it would be written, in the output encoding.
    std::string ToBytes() const;
    // Writes the whole file, replacing an existing one, with ReplaceFileAtomically
    // (core/atomic_file.h): the target is never left half-written or empty and no temporary is
    // left behind; a link at the path is followed; a replaced file keeps its permissions. A
    // read-only file or one that is not a regular file is refused. Any failure throws EXmlError
    // and leaves the old file as it was. Folders are never created.
    void SaveToFile(const std::filesystem::path& path) const;

private:
    TXmlNode NewElement(TXmlNode parent, std::string_view name);
    void SetAttribute(TXmlNode node, std::string_view name, std::string_view value);
    // The text as the file can carry it: control characters become blanks; every replacement,
    // and every character CP932 cannot hold, is listed in the warnings.
    std::string Carried(TXmlNode node, std::string_view what, std::string_view text);

    std::string version_;
    std::string encoding_;
    std::string standalone_;
    std::vector<std::unique_ptr<TXmlElement>> elements_;  // owns every element made
    TXmlNode root_ = nullptr;
    TRunWarnings* warnings_ = nullptr;
};

}  // namespace karuneo::exporting
