// The real-estate statement's placement, statement items, property rows and computed lines over
// hand-made lines.
#include "statements/fudosan_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance_lines.h"

namespace karuneo::statements {
namespace {

Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

struct Lines : test::BalanceLines {
    TFudosanKessansyoRec place() const {
        TFudosanKessansyoRec rec;
        PlaceFudosanBalances(rec, lines, sort, count());
        return rec;
    }
};

TEST(FudosanPlacement, AccountPassPlacesEachGroupOnItsLine) {
    Lines l;
    l.add("1100", 1, "現金", 1, Yen(100), Yen(150));
    l.add("1400", 11, "建物", 4, Yen(10), Yen(20));  // class 4: rule A negates
    l.add("2200", 1, "借入金", 3, Yen(500), Yen(400));
    l.add("3100", 23, "元入金", 2, Yen(700), Yen(700));  // class 2: negated
    l.add("4100", 1, "賃貸料", 3, Yen(0), Yen(1200000));
    l.add("4100", 3, "名義書換料その他", 3, Yen(0), Yen(30000));
    l.add("6100", 1, "租税公課", 1, Yen(0), Yen(80000));      // line 5
    l.add("6100", 13, "その他の経費", 1, Yen(0), Yen(4000));  // line 17
    l.add("6100", 6, "地代家賃", 4, Yen(0), Yen(9000));       // line 10, negated
    l.add("7200", 1, "専従者給与", 1, Yen(0), Yen(600000));   // line 20
    // Nothing of these reaches the record.
    l.add("5100", 1, "期首棚卸", 1, Yen(0), Yen(1));
    l.add("8400", 1, "控除", 1, Yen(0), Yen(2));
    l.add("4100", 30, "行なし", 3, Yen(0), Yen(3));
    l.add("1100", 0, "合計", 1, Yen(9), Yen(9));
    l.add("1100", 26, "行なし", 1, Yen(9), Yen(9));
    const TFudosanKessansyoRec rec = l.place();

    EXPECT_EQ(rec.Sisan[1].Name, "現金");
    EXPECT_EQ(rec.Sisan[1].KishuZan, Yen(100));
    EXPECT_EQ(rec.Sisan[1].KimatuZan, Yen(150));
    EXPECT_EQ(rec.Sisan[11].KishuZan, Yen(-10));
    EXPECT_EQ(rec.Sisan[11].KimatuZan, Yen(-20));
    EXPECT_EQ(rec.Fusai[1].Name, "借入金");
    EXPECT_EQ(rec.Fusai[1].KimatuZan, Yen(400));
    EXPECT_EQ(rec.Fusai[23].KishuZan, Yen(-700));

    struct Expected {
        int line;
        const char* name;
        std::int64_t yen;
    };
    const Expected expected[] = {
        {1, "賃貸料", 1200000},  {3, "名義書換料その他", 30000}, {5, "租税公課", 80000},
        {10, "地代家賃", -9000}, {17, "その他の経費", 4000},     {20, "専従者給与", 600000},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(rec.Soneki[e.line].Name, e.name) << "line " << e.line;
        EXPECT_EQ(rec.Soneki[e.line].Kingaku, Yen(e.yen)) << "line " << e.line;
    }
    for (int line : {2, 4, 6, 18, 19, 21, 22, 23}) {
        EXPECT_TRUE(rec.Soneki[line].Name.empty()) << "line " << line;
        EXPECT_EQ(rec.Soneki[line].Kingaku, Amount()) << "line " << line;
    }
    EXPECT_EQ(rec.Sisan[25].KimatuZan, Amount()) << "line number 0 and 26 are not placed";
}

TEST(FudosanPlacement, StatementItemsStoreNumbersAndManualAmounts) {
    struct Case {
        const char* group;
        int subrec;
        int line;  // Soneki line; 0 for the balance sheet
    };
    const Case cases[] = {{"4100", 2, 2}, {"6100", 3, 7}, {"7200", 1, 20}};
    for (bool manual : {false, true}) {
        TFudosanKessansyoRec rec;
        rec.Soneki[7].Name = "修繕費";
        rec.Soneki[7].Kingaku = Yen(1);
        rec.Sisan[2].Name = "普通預金";
        rec.Sisan[2].KimatuZan = Yen(1);
        int rec_no = 100;
        for (const Case& c : cases)
            ApplyFudosanExterks(rec, {++rec_no, c.group, c.subrec, Yen(5), Yen(7000)}, manual);
        ApplyFudosanExterks(rec, {200, "1100", 2, Yen(11), Yen(22)}, manual);
        ApplyFudosanExterks(rec, {201, "2100", 24, Yen(33), Yen(44)}, manual);
        ApplyFudosanExterks(rec, {202, "5100", 1, Yen(9), Yen(9)}, manual);   // no such group here
        ApplyFudosanExterks(rec, {203, "6100", 40, Yen(9), Yen(9)}, manual);  // no room

        SCOPED_TRACE(manual ? "manual" : "from the books");
        EXPECT_EQ(rec.Soneki[2].Rec, 101);
        EXPECT_EQ(rec.Soneki[7].Rec, 102);
        EXPECT_EQ(rec.Soneki[20].Rec, 103);
        EXPECT_EQ(rec.Sisan[2].Rec, 200);
        EXPECT_EQ(rec.Fusai[24].Rec, 201);
        EXPECT_EQ(rec.Soneki[7].Name, "修繕費") << "names from the account pass stay";
        EXPECT_EQ(rec.Sisan[2].Name, "普通預金");
        EXPECT_EQ(rec.Soneki[7].Kingaku, manual ? Yen(7000) : Yen(1));
        EXPECT_EQ(rec.Soneki[20].Kingaku, manual ? Yen(7000) : Amount());
        EXPECT_EQ(rec.Sisan[2].KishuZan, manual ? Yen(11) : Amount());
        EXPECT_EQ(rec.Sisan[2].KimatuZan, manual ? Yen(22) : Yen(1));
        EXPECT_EQ(rec.Fusai[24].KimatuZan, manual ? Yen(44) : Amount());
        EXPECT_EQ(rec.Soneki[6].Rec, 0) << "group 5100 has no line here";
    }
}

TEST(FudosanPlacement, OpeningsOfYearEndOnlyRowsAreCleared) {
    TFudosanKessansyoRec rec;
    for (int i = 1; i <= 24; ++i) rec.Sisan[i].KishuZan = rec.Fusai[i].KishuZan = Yen(i);
    ClearYearEndOnlyOpenings(rec);
    EXPECT_EQ(rec.Sisan[24].KishuZan, Amount());
    EXPECT_EQ(rec.Fusai[22].KishuZan, Amount());
    EXPECT_EQ(rec.Fusai[24].KishuZan, Amount());
    EXPECT_EQ(rec.Sisan[23].KishuZan, Yen(23));
    EXPECT_EQ(rec.Fusai[23].KishuZan, Yen(23));
}

// The deduction and income by choice, from an income before the deduction built of revenue and
// expense lines.
TEST(FudosanCalc, DeductionIncomeAndLandInterest) {
    struct Case {
        int koujoKubun;
        std::int64_t koujoMae;     // line 21
        std::int64_t storedKoujo;  // line 22 before the calculation
        std::int64_t koujo;        // expected line 22
        std::int64_t fusairisi;    // expected (stored 5,000)
    };
    const Case cases[] = {
        {0, 700000, 0, 650000, 0},  // above the ceiling: lowered to it
        {0, 650000, 0, 650000, 0},  // exactly the ceiling
        {0, 300000, 0, 300000, 0},  // below: the whole income, which becomes 0
        {0, -200000, 0, 0, 5000},   // a loss: no deduction, the land interest kept
        {1, 700000, 0, 100000, 0},  // the 100,000-yen choice
        {1, 80000, 0, 80000, 0},
        {2, 700000, 30000, 30000, 0},      // another choice keeps the stored line 22
        {2, -100000, 30000, 30000, 5000},  // ... even against a loss
        {3, 500000, -400, 0, 0},           // a negative stored deduction becomes 0
    };
    for (const Case& c : cases) {
        TFudosanKessansyoRec rec;
        rec.KoujoKubun = c.koujoKubun;
        rec.Fusairisi = Yen(5000);
        // revenue 1 000 000 + 40 000 + 10 000, expenses 250 000 + 50 000, family 150 000 + x.
        rec.Soneki[1].Kingaku = Yen(1000000);
        rec.Soneki[2].Kingaku = Yen(40000);
        rec.Soneki[3].Kingaku = Yen(10000);
        rec.Soneki[5].Kingaku = Yen(250000);
        rec.Soneki[17].Kingaku = Yen(50000);
        rec.Soneki[20].Kingaku = Yen(1050000 - 300000 - c.koujoMae);
        rec.Soneki[22].Kingaku = Yen(c.storedKoujo);
        CalcFudosan(rec, {}, {}, {});
        SCOPED_TRACE(testing::Message() << "choice " << c.koujoKubun << ", income " << c.koujoMae);
        EXPECT_EQ(rec.Soneki[4].Kingaku, Yen(1050000));
        EXPECT_EQ(rec.Soneki[18].Kingaku, Yen(300000));
        EXPECT_EQ(rec.Soneki[19].Kingaku, Yen(750000));
        EXPECT_EQ(rec.Soneki[21].Kingaku, Yen(c.koujoMae));
        EXPECT_EQ(rec.Soneki[22].Kingaku, Yen(c.koujo));
        EXPECT_EQ(rec.Soneki[23].Kingaku, Yen(c.koujoMae - c.koujo));
        EXPECT_EQ(rec.Fusairisi, Yen(c.fusairisi));
        EXPECT_EQ(rec.Fusai[24].KimatuZan, Yen(c.koujoMae));
    }
}

TEST(FudosanCalc, TotalsRowsAreTheSumsOfTheirRows) {
    TFudosanKessansyoRec rec;
    TFudosanSyotokuRecArray list(17);
    for (int i = 0; i < 17; ++i) {
        TFudosanSyotokuRec& p = list[static_cast<std::size_t>(i)];
        p.Nengaku = Yen(100000 * (i + 1));
        p.Reikin = Yen(i);
        p.Kenrikin = Yen(2 * i);
        p.Kousinryou = Yen(3 * i);
        p.Meigiryou = Yen(4 * i);
        p.Sikikin = Yen(5 * i);
    }
    rec.Kyuyo[1] = {"甲", 30, 12, Yen(2400000), Yen(300000), Yen(1), Yen(90000)};
    rec.Kyuyo[2] = {"乙", 25, 6, Yen(600000), Yen(0), Yen(1), Yen(10000)};
    rec.Senjyu[1].Kyuuyo = Yen(1200000);
    rec.Senjyu[1].Shouyo = Yen(100000);
    for (int i = 1; i <= 24; ++i) {
        rec.Sisan[i].KishuZan = Yen(i);
        rec.Sisan[i].KimatuZan = Yen(10 * i);
        rec.Fusai[i].KishuZan = Yen(100 * i);
        rec.Fusai[i].KimatuZan = Yen(1000 * i);
    }
    rec.Soneki[1].Kingaku = Yen(777);  // income before the deduction 777 → Fusai row 24
    TGenkaSyokyakuRec building;
    building.Syutokukin = Yen(5000000);
    building.SyoukinKei = Yen(200000);
    building.Keihi = Yen(200000);
    TGenkaSyokyakuRec small;
    small.SyoukinKei = Yen(90000);
    small.Keihi = Yen(90000);

    CalcFudosan(rec, list, {building}, {small});

    // Sums over all 17 entries, including those on the separate sheet: Σ(i+1)·100 000 = 15 300 000,
    // Σi = 136.
    const TFudosanSyotokuRec& t = rec.Fudosan[16];
    EXPECT_EQ(t.Nengaku, Yen(15300000));
    EXPECT_EQ(t.Reikin, Yen(136));
    EXPECT_EQ(t.Kenrikin, Yen(272));
    EXPECT_EQ(t.Kousinryou, Yen(408));
    EXPECT_EQ(t.Meigiryou, Yen(544));
    EXPECT_EQ(t.Sikikin, Yen(680));

    EXPECT_EQ(rec.Kyuyo[1].Goukei, Yen(2700000));
    EXPECT_EQ(rec.Kyuyo[2].Goukei, Yen(600000));
    EXPECT_EQ(rec.Kyuyo[3].Tukisuu, 18);
    EXPECT_EQ(rec.Kyuyo[3].Kyuuyo, Yen(3000000));
    EXPECT_EQ(rec.Kyuyo[3].Shouyo, Yen(300000));
    EXPECT_EQ(rec.Kyuyo[3].Goukei, Yen(3300000));
    EXPECT_EQ(rec.Kyuyo[3].Gensen, Yen(100000));
    EXPECT_EQ(rec.Senjyu[1].Goukei, Yen(1300000));

    EXPECT_EQ(rec.Genka[13].Syutokukin, Yen(5000000));
    EXPECT_EQ(rec.Genka[13].SyoukinKei, Yen(290000));

    // Rows 1-24: Σi = 300; row 24 of the liabilities side becomes 777 at the year's end.
    EXPECT_EQ(rec.Sisan[25].KishuZan, Yen(300));
    EXPECT_EQ(rec.Sisan[25].KimatuZan, Yen(3000));
    EXPECT_EQ(rec.Fusai[25].KishuZan, Yen(30000));
    EXPECT_EQ(rec.Fusai[25].KimatuZan, Yen(300000 - 24000 + 777));
}

TEST(FudosanRows, SplitKeepsDoubleByteCharactersWhole) {
    struct Case {
        std::string text;
        int width;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"", 22, "", ""},
        {"東京都千代田区", 22, "東京都千代田区", ""},
        // 21 one-byte characters then a double-byte one: the cut at 22 would split it.
        {"123456789012345678901東京", 22, "123456789012345678901", "東京"},
        // Eleven double-byte characters fill 22 bytes exactly; the rest goes below.
        {"一二三四五六七八九十壱弐参", 22, "一二三四五六七八九十壱", "弐参"},
        // A third line is dropped.
        {std::string(30, 'a') + "bbbbbbbbbbbbbbbbbbbbbbbbccc", 24, "aaaaaaaaaaaaaaaaaaaaaaaa",
         "aaaaaabbbbbbbbbbbbbbbbbb"},
    };
    for (const Case& c : cases) {
        std::string l1 = "x", l2 = "x";
        SplitTwoLines(c.text, c.width, l1, l2);
        EXPECT_EQ(l1, c.line1) << c.text;
        EXPECT_EQ(l2, c.line2) << c.text;
    }
}

TEST(FudosanRows, MoreThanFifteenPropertiesReferToASeparateSheet) {
    for (int count : {0, 3, 15, 16, 40}) {
        TFudosanKessansyoRec rec;
        TFudosanSyotokuRecArray list(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            list[static_cast<std::size_t>(i)].Shozaiti1 = "所在" + std::to_string(i + 1);
        CopyFudosanRows(rec, list);
        SCOPED_TRACE(count);
        if (count > 15) {
            EXPECT_EQ(rec.FudosanBessi, 1);
            EXPECT_EQ(rec.Fudosan[1].Shozaiti1, "別紙参照");
            EXPECT_TRUE(rec.Fudosan[2].Shozaiti1.empty());
        } else {
            EXPECT_EQ(rec.FudosanBessi, 0);
            for (int row = 1; row <= 15; ++row)
                EXPECT_EQ(rec.Fudosan[row].Shozaiti1, row <= count ? "所在" + std::to_string(row) : "")
                    << row;
        }
    }
}

}  // namespace
}  // namespace karuneo::statements
