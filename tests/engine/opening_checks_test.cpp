// What the openings of books begun during the year cannot explain is said in a note.
#include "engine/opening_checks.h"

#include <gtest/gtest.h>

namespace karuneo::engine {
namespace {

Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

TSourceRow Row(const char* groupm1, const char* name, std::int64_t kaisizan, std::int64_t kishu0,
               std::initializer_list<std::int64_t> zanp) {
    TSourceRow r;
    r.GROUPM1 = groupm1;
    r.KNAME = name;
    r.KAISIZAN = Yen(kaisizan);
    r.KISHU0 = Yen(kishu0);
    int j = 1;
    for (std::int64_t v : zanp) r.ZANP[static_cast<std::size_t>(j++)] = Yen(v);
    return r;
}

TEST(OpeningChecks, LinesWhoseOpeningTheMonthsBeforeDoNotExplain) {
    const std::vector<TSourceRow> rows = {
        Row("1100", "現金", 1600, 1000, {100, 200, 300}),  // 1,000 + 600: explained
        Row("4100", "売上高", 900, 0, {}),                 // no detail at all
        Row("6100", "雑費", 70, 0, {30, 30, 0, 999}),      // the fourth period is not before the books
        Row("9900", "諸口", 5, 0, {}),                     // not on the statements
    };
    const std::vector<std::string> notes = OpeningDetailNotes(rows, 3);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("「売上高」"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("差額 900 円"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("「雑費」"), std::string::npos) << notes[1];
    EXPECT_NE(notes[1].find("差額 10 円"), std::string::npos) << notes[1];
    // Books kept from the first month have nothing before them to explain.
    EXPECT_TRUE(OpeningDetailNotes(rows, 0).empty());
}

TEST(OpeningChecks, TaxCarriedInThatTheTaxAccountsDidNotReceive) {
    EXPECT_FALSE(CarriedTaxNote(Yen(-5600), Yen(-5600)).has_value());
    const auto note = CarriedTaxNote(Yen(-5600), Yen(0));
    ASSERT_TRUE(note.has_value());
    EXPECT_NE(note->find("-5600 円"), std::string::npos) << *note;
}

}  // namespace
}  // namespace karuneo::engine
