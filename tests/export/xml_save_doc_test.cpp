/*
 * Checks TXmlSaveDoc, which builds an element tree and writes it as Shift_JIS bytes with CRLF
 * after the declaration and no indentation. AddRoot must come first. After that, AddGroup and
 * AddValue with a null parent mean the root, and children keep the order of the calls that added
 * them. Characters that XML or Shift_JIS cannot carry are replaced, and when SetWarnings is given
 * each replacement is listed with its element path and SetSource label. A failed SaveToFile leaves
 * the target and its folder as they were.
 */
#include "export/xml_save_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/cp932.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/xml_reader.h"

namespace karuneo::exporting {
namespace {

namespace fs = std::filesystem;
using karuneo::test::FolderNames;
using karuneo::test::ReadBytes;

// One pass with no look-ahead: each of the five characters & < > " ' becomes its entity, and every
// other byte, multibyte text included, is copied as it is.
TEST(XmlSaveDocEscape, TableIsAppliedOnceToEveryCharacter) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"A&B", "A&amp;B"},
        {"<tag>", "&lt;tag&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"O'Neil", "O&apos;Neil"},
        // Text that looks like an entity is data and is escaped like any other ampersand.
        {"&amp;", "&amp;amp;"},
        {"&lt;&#65;", "&amp;lt;&amp;#65;"},
        {"山田&'<>\"", "山田&amp;&apos;&lt;&gt;&quot;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TXmlSaveDoc::Escape(c.in), c.out) << c.in;
}

// The constructor takes version, encoding and standalone, and an empty standalone is left out of
// the declaration. An empty value is written as a self-closing element.
TEST(XmlSaveDocOutput, DeclarationCrLfNoIndentationAndCallOrder) {
    TXmlSaveDoc doc("1.0", "Shift_JIS", "");
    TXmlNode root = doc.AddRoot("REPORT", "");
    TXmlNode a = doc.AddGroup(nullptr, "A");
    doc.AddValue(a, "X", "1");
    doc.AddGroup(nullptr, "B");  // appended to the root after A
    doc.AddValue(a, "Y", "");    // still lands in A, after X
    EXPECT_EQ(doc.Root(), root);
    EXPECT_EQ(doc.ToBytes(),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
              "<REPORT><A><X>1</X><Y/></A><B/></REPORT>");
}

// What XML 1.0 cannot carry never reaches the file: control characters become blanks, characters
// Shift_JIS cannot hold become references, and each replacement is listed with its element, its
// record and the character.
TEST(XmlSaveDocText, ReplacementsAreCarriedAndListed) {
    struct Case {
        std::string text;
        std::string written;                // the element as it appears in the file
        std::vector<std::string> warnings;  // after "REPORT/ROW[COUNT=2]/V (AO_X REC=2): "
    } cases[] = {
        {"plain 山田", "<V>plain 山田</V>", {}},
        {"tab\tline\ncr\r", "<V>tab\tline\ncr\r</V>", {}},
        {std::string("a\x01"
                     "b\x1F\x7F",
                     5),
         "<V>a b  </V>",
         {"制御文字 U+0001 を空白に置き換えました。", "制御文字 U+001F を空白に置き換えました。",
          "制御文字 U+007F を空白に置き換えました。"}},
        {std::string("\x00\x00", 2), "<V>  </V>", {"制御文字 U+0000 を空白に置き換えました。（2箇所）"}},
        {"\xEF\xBF\xBD",
         "<V>&#65533;</V>",
         {"Shift_JIS として読めなかった文字 U+FFFD を文字参照 &#65533; で書き出しました。"}},
        {"𠮷野家",
         "<V>&#134071;野家</V>",
         {"Shift_JIS にない文字 U+20BB7 を文字参照 &#134071; で書き出しました。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TRunWarnings warnings;
        TXmlSaveDoc doc;
        doc.SetWarnings(&warnings);
        doc.AddRoot("REPORT");
        // The warning path names each element from the root and adds the group's attribute in
        // brackets, for example ROW[COUNT=2]. The SetSource label follows in parentheses.
        TXmlNode row = doc.AddGroup(nullptr, "ROW", "COUNT", "2");
        doc.SetSource(row, "AO_X REC=2");
        doc.AddValue(row, "V", c.text);
        const std::string bytes = doc.ToBytes();
        // The bytes are CP932, so they are converted before the search. Parsing them shows every
        // replacement still leaves well-formed XML.
        EXPECT_NE(Cp932ToUtf8(bytes).find(c.written), std::string::npos) << Cp932ToUtf8(bytes);
        EXPECT_NO_THROW(test::ParseXml(bytes));
        std::vector<std::string> expected;
        for (const std::string& w : c.warnings)
            expected.push_back("REPORT/ROW[COUNT=2]/V (AO_X REC=2): " + w);
        EXPECT_EQ(warnings.Items(), expected);
    }
    // Attribute values are carried the same way and named with "@".
    TRunWarnings warnings;
    TXmlSaveDoc doc;
    doc.SetWarnings(&warnings);
    doc.AddRoot("R");
    doc.AddGroup(nullptr, "G", "NAME", "a\x07");
    EXPECT_NE(doc.ToBytes().find("<G NAME=\"a \"/>"), std::string::npos);
    EXPECT_EQ(warnings.Items(),
              std::vector<std::string>{"R/G @NAME: 制御文字 U+0007 を空白に置き換えました。"});
}

// standalone appears only when it is non-empty and xmlns only when a namespace is given. The
// namespace is escaped like any other attribute value.
TEST(XmlSaveDocOutput, StandaloneAndNamespaceOnlyWhenGiven) {
    TXmlSaveDoc doc("1.0", "Shift_JIS", "yes");
    doc.AddRoot("R", "urn:x&y");
    EXPECT_EQ(
        doc.ToBytes(),
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\r\n<R xmlns=\"urn:x&amp;y\"/>");
}

// AddGroup and AddValue take one optional attribute name and value pair, escaped with the same
// table as text.
TEST(XmlSaveDocOutput, TextAndAttributesEscapedExactlyOnce) {
    TXmlSaveDoc doc;
    TXmlNode root = doc.AddRoot("R");
    TXmlNode g = doc.AddGroup(root, "G", "name", "A&B \"q\"");
    doc.AddValue(g, "V", "<b>O'Neil & &amp;</b>", "k", "'v'");
    doc.AddValue(g, "W", "text", "", "ignored");  // no attribute name: no attribute
    const std::string bytes = doc.ToBytes();
    EXPECT_NE(bytes.find("<G name=\"A&amp;B &quot;q&quot;\">"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<V k=\"&apos;v&apos;\">&lt;b&gt;O&apos;Neil &amp; &amp;amp;&lt;/b&gt;</V>"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("<W>text</W>"), std::string::npos) << bytes;

    // Read back, every string is the original again: escaped once, not twice.
    auto parsed = test::ParseXml(bytes);
    EXPECT_EQ(parsed.root.at("G").attribute("name"), "A&B \"q\"");
    EXPECT_EQ(parsed.root.textAt("G/V"), "<b>O'Neil & &amp;</b>");
    EXPECT_EQ(parsed.root.at("G/V").attribute("k"), "'v'");
    EXPECT_TRUE(parsed.root.at("G/W").attributes.empty());
}

// Characters that CP932 has, such as ～, are encoded directly. Others become decimal references,
// for example © as &#169; and the emoji as &#128512;.
TEST(XmlSaveDocOutput, Cp932WithCharacterReferencesForWhatItCannotHold) {
    TXmlSaveDoc doc;
    TXmlNode root = doc.AddRoot("R");
    doc.AddValue(root, "NAME", "山田商店～©😀&");
    const std::string bytes = doc.ToBytes();
    // The references are markup: their "&" is not escaped, while the data "&" is.
    const std::string expectedTail = Utf8ToCp932("<NAME>山田商店～") + "&#169;&#128512;&amp;</NAME></R>";
    ASSERT_GE(bytes.size(), expectedTail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expectedTail.size()), expectedTail);
    EXPECT_EQ(test::ParseXml(bytes).root.textAt("NAME"), "山田商店～©😀&");
}

// Adding a node or serialising before AddRoot throws EXmlError. Element and attribute names must
// be valid XML names, so an ampersand, a leading digit, an empty name or a space is refused.
TEST(XmlSaveDocErrors, InvalidNamesAndMissingRoot) {
    TXmlSaveDoc doc;
    EXPECT_THROW(doc.AddGroup(nullptr, "A"), EXmlError);  // no document element yet
    EXPECT_THROW(doc.ToBytes(), EXmlError);
    TXmlNode root = doc.AddRoot("R");
    EXPECT_THROW(doc.AddGroup(root, "A&B"), EXmlError);
    EXPECT_THROW(doc.AddValue(root, "1st", "x"), EXmlError);
    EXPECT_THROW(doc.AddValue(root, "", "x"), EXmlError);
    EXPECT_THROW(doc.AddValue(root, "OK", "x", "bad name", "v"), EXmlError);
}

// The old file is longer than the document, so comparing the whole file shows that it was
// replaced, not overwritten in place. The folder listing shows no stray file is left beside the
// target.
TEST(XmlSaveDocSave, WritesAndReplacesWithoutLeavingTemporaries) {
    test::TempDir dir;
    const fs::path target = dir.path() / "out.xml";
    {
        std::ofstream old(target, std::ios::binary);
        old << "previous content that is longer than the new document, to see it replaced entirely";
    }
    TXmlSaveDoc doc;
    doc.AddValue(doc.AddRoot("R"), "V", "1");
    doc.SaveToFile(target);
    doc.SaveToFile(target);  // a second save writes the whole document again
    EXPECT_EQ(ReadBytes(target), doc.ToBytes());
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"out.xml"});
}

// Each bad target throws EXmlError and none of them changes the folder. The read-only file keeps
// its content, the folder stays empty and no missing folder is created.
TEST(XmlSaveDocSave, FailureLeavesNoFileAndNoTemporary) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    std::ofstream(dir.path() / "plain") << "x";
    std::ofstream(dir.path() / "protected.xml") << "kept";
    // Dropping the owner's write permission makes the existing target one that cannot be replaced.
    fs::permissions(dir.path() / "protected.xml", fs::perms::owner_read | fs::perms::group_read);
    TXmlSaveDoc doc;
    doc.AddRoot("R");
    struct Case {
        const char* what;
        fs::path target;
    } cases[] = {
        {"missing folder", dir.path() / "missing" / "out.xml"},
        {"parent is a file", dir.path() / "plain" / "out.xml"},
        {"target is a folder", dir.path() / "folder"},
        {"no file name", fs::path()},
        {"read-only file", dir.path() / "protected.xml"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(doc.SaveToFile(c.target), EXmlError) << c.what;
    }
    auto entries = FolderNames(dir.path());
    // Directory listing order is not defined, so the names are sorted before they are compared.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"folder", "plain", "protected.xml"}));
    EXPECT_EQ(ReadBytes(dir.path() / "protected.xml"), "kept");
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));  // folders are never created
}

}  // namespace
}  // namespace karuneo::exporting
