/*
 * Checks MakeSyotokuZeiData on income kinds it makes nothing for: kinds 0, 5 and -1 return
 * kKekkaNotMade, still record the kind and tax division on the object, and leave DATA empty. The
 * real-estate and agriculture kinds throw std::logic_error when their records are absent, before
 * any DATA element is written.
 */
#include "incometax/syotokuzei_data_make.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/xml_reader.h"

namespace karuneo::incometax {
namespace {

using exporting::TXmlSaveDoc;
using test::ParseXml;

TEST(SyotokuZeiDataMakeTest, IncomeKindOutsideTheTableGivesEmptyData) {
    for (int kind : {0, 5, -1}) {
        TXmlSaveDoc doc;
        doc.AddRoot("REPORT");
        // No record is set up, so these kinds must be turned away before any record would be read.
        TSyotokuZeiDataMake make;  // no record: none is needed
        EXPECT_EQ(make.MakeSyotokuZeiData(doc, kind, 1), kKekkaNotMade) << kind;
        EXPECT_EQ(make.SyotokuSyurui, kind);
        EXPECT_EQ(make.ZeiKubun, 1);
        const auto parsed = ParseXml(doc.ToBytes());
        EXPECT_TRUE(parsed.root.at("DATA").children.empty()) << kind;
    }
}

TEST(SyotokuZeiDataMakeTest, RealEstateAndAgricultureNeedTheirRecords) {
    for (int kind : {kFudosanSyotoku, kNougyouSyotoku}) {
        TXmlSaveDoc doc;
        doc.AddRoot("REPORT");
        TSyotokuZeiDataMake make;
        EXPECT_THROW(make.MakeSyotokuZeiData(doc, kind, 0), std::logic_error) << "kind " << kind;
        // The throw comes before DATA is added, so the root holds no DATA at all, unlike the first
        // test, where DATA exists but has no children.
        EXPECT_EQ(ParseXml(doc.ToBytes()).root.child("DATA"), nullptr);
    }
}

}  // namespace
}  // namespace karuneo::incometax
