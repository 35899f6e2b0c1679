// The reader the structure tests rely on must refuse what it cannot read, or those tests would
// pass on broken output.
#include "support/xml_reader.h"

#include <gtest/gtest.h>

#include "core/cp932.h"

namespace karuneo::test {
namespace {

TEST(XmlReader, ReadsElementsTextAttributesAndReferences) {
    auto doc =
        ParseXml(Utf8ToCp932("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                             "<R a=\"x&amp;y\"><N>山&#169;&#x1F600;&lt;</N><E/></R>"));
    EXPECT_EQ(doc.declaration, "version=\"1.0\" encoding=\"Shift_JIS\"");
    EXPECT_EQ(doc.root.attribute("a"), "x&y");
    EXPECT_EQ(doc.root.textAt("N"), "山©😀<");
    EXPECT_EQ(doc.root.childNames(), (std::vector<std::string>{"N", "E"}));
    EXPECT_THROW(doc.root.at("N/missing"), XmlReadError);
}

TEST(XmlReader, RefusesMalformedDocuments) {
    for (const char* bad :
         {"<R><A></R>", "<R>", "<R>&bogus;</R>", "<R>a & b</R>", "<R/><S/>", "<R a=x/>", "<R>&#0;</R>"}) {
        EXPECT_THROW(ParseXml(bad), XmlReadError) << bad;
    }
}

}  // namespace
}  // namespace karuneo::test
