// Placement of engine balance lines into the agriculture statement, the statement-item rows and the
// computed lines, over hand-made lines.
#include "statements/nougyou_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance_lines.h"

namespace karuneo::statements {
namespace {

Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

// Wraps the shared balance-line builder. Its place runs PlaceNougyouBalances over the collected
// lines and their sort order into a fresh record.
class Lines : public test::BalanceLines {
public:
    using BalanceLines::add;
    // A profit-and-loss line needs only a closing balance, so the opening is left at zero.
    void add(const std::string& group, int subrec, const std::string& name, int taishaku, Amount close) {
        add(group, subrec, name, taishaku, Amount(), close);
    }
    TNougyouKessansyoRec place() const {
        TNougyouKessansyoRec rec;
        PlaceNougyouBalances(rec, lines, sort, count());
        return rec;
    }
};

// Group, line number n, the class of the account, the line it lands on and the amount placed for
// a closing balance of 1000 yen.
struct PlaceCase {
    const char* group;
    int n;
    // The account class (1 to 4) selects whether the group's sign rule negates the balance.
    int taishaku;
    int line;
    // The signed result: 1000 kept or −1000 negated.
    std::int64_t placed;
};

// Groups map to lines as follows: 4100 line n goes to line n, 5100 to 5, 5300 to 6, 6100 n to 7 +
// n, 6110 to 32, 6120 to 33 and 6130 to 34. Further, 7100 n goes to 36 + n and 7200 n to 40 + n.
// Rule A negates classes 2 and 4, and rule B negates classes 1 and 3.
TEST(NougyouPlacement, ProfitAndLossGroupsLandOnTheirLinesWithTheirSignRule) {
    const PlaceCase cases[] = {
        {"4100", 1, 2, 1, -1000},    // rule A: class 2 negated
        {"4100", 3, 3, 3, 1000},     // rule A: class 3 kept
        {"5100", 1, 1, 5, 1000},     // rule A
        {"5300", 1, 1, 6, -1000},    // rule B: class 1 negated
        {"5300", 1, 2, 6, 1000},     // rule B: class 2 kept
        {"6100", 1, 1, 8, 1000},     // taxes and dues
        {"6100", 23, 4, 30, -1000},  // sundry, rule A negates class 4
        {"6110", 1, 1, 32, 1000},    // rule A
        {"6120", 1, 3, 33, -1000},   // rule B: class 3 negated
        {"6120", 1, 4, 33, 1000},    // rule B: class 4 kept
        {"6130", 1, 1, 34, -1000},   // rule B
        {"7100", 1, 1, 37, 1000},   {"7100", 3, 2, 39, -1000},
        {"7200", 1, 1, 41, 1000},   {"7200", 4, 1, 44, 1000},
    };
    for (const PlaceCase& c : cases) {
        // A fresh set of lines for each case, so one placement cannot leak into the next case's
        // count.
        Lines l;
        l.add(c.group, c.n, "科目", c.taishaku, Yen(1000));
        const auto rec = l.place();
        SCOPED_TRACE(std::string(c.group) + " line " + std::to_string(c.n));
        EXPECT_EQ(rec.Soneki[c.line].Kingaku, Yen(c.placed));
        EXPECT_EQ(rec.Soneki[c.line].Name, "科目");
        int touched = 0;
        // Counts named lines over all 48 to prove the placement writes nowhere else.
        for (int i = 1; i <= 48; ++i) touched += rec.Soneki[i].Name.empty() ? 0 : 1;
        EXPECT_EQ(touched, 1) << "only the one line is set";
    }
}

TEST(NougyouPlacement, LinesOutsideTheRoomOfTheirGroupAndOtherGroupsAreIgnored) {
    Lines l;
    l.add("4100", 4, "x", 3, Yen(1));   // would overwrite the subtotal
    l.add("5100", 2, "x", 1, Yen(1));   // would overwrite the closing stock
    l.add("6100", 24, "x", 1, Yen(1));  // would overwrite the expense subtotal
    l.add("7200", 5, "x", 1, Yen(1));
    l.add("6100", 0, "x", 1, Yen(1));
    l.add("5200", 1, "x", 1, Yen(1));  // a general-statement group
    l.add("8400", 1, "x", 1, Yen(1));
    l.add("9100", 1, "x", 1, Yen(1));
    l.add("1100", 26, "x", 1, Yen(1));
    const auto rec = l.place();
    for (int i = 1; i <= 48; ++i) EXPECT_TRUE(rec.Soneki[i].Name.empty()) << i;
    for (int i = 1; i <= 25; ++i) EXPECT_TRUE(rec.Sisan[i].Name.empty()) << i;
}

// Balance-sheet groups place line n on row n of assets or liabilities and take both the opening
// and the closing balance. Classes 2 and 4 are negated, as 20 → −20 and 50 → −50 show.
TEST(NougyouPlacement, BalanceSheetRowsTakeBothBalancesByRuleA) {
    Lines l;
    l.add("1100", 1, "現金", 1, Yen(100), Yen(150));
    l.add("1400", 16, "果樹・牛馬等", 4, Yen(10), Yen(20));
    l.add("2100", 14, "貸倒引当金", 2, Yen(50), Yen(60));
    l.add("3100", 23, "元入金", 3, Yen(700), Yen(700));
    // Line number 0 has no row, so this 9 must not be placed on any row.
    l.add("2100", 0, "合計", 3, Yen(9), Yen(9));
    auto rec = l.place();
    EXPECT_EQ(rec.Sisan[1].KishuZan, Yen(100));
    EXPECT_EQ(rec.Sisan[1].KimatuZan, Yen(150));
    EXPECT_EQ(rec.Sisan[16].Name, "果樹・牛馬等");
    EXPECT_EQ(rec.Sisan[16].KimatuZan, Yen(-20));
    EXPECT_EQ(rec.Fusai[14].KishuZan, Yen(-50));
    EXPECT_EQ(rec.Fusai[23].KimatuZan, Yen(700));

    rec.Sisan[24].KishuZan = Yen(1);
    rec.Fusai[22].KishuZan = Yen(2);
    rec.Fusai[24].KishuZan = Yen(3);
    rec.Sisan[24].KimatuZan = Yen(4);
    // Only the openings of asset row 24 and liability rows 22 and 24 are cleared; all closing
    // balances and the opening of row 23 stay.
    ClearYearEndOnlyOpenings(rec);
    EXPECT_EQ(rec.Sisan[24].KishuZan, Amount());
    EXPECT_EQ(rec.Fusai[22].KishuZan, Amount());
    EXPECT_EQ(rec.Fusai[24].KishuZan, Amount());
    EXPECT_EQ(rec.Sisan[24].KimatuZan, Yen(4)) << "closing balances stay";
    EXPECT_EQ(rec.Fusai[23].KishuZan, Yen(700));
}

// ApplyNougyouExterks takes a statement item (number, group, line, opening, closing) and a by-hand
// flag. It always stores the item number. Only when the statement is kept by hand does it
// overwrite the amount with the closing column, and it never changes the name.
TEST(NougyouPlacement, StatementItemsStoreNumbersAndManualAmounts) {
    struct Case {
        const char* group;
        int subrec;
        int line;  // Soneki line; 0 for a balance-sheet row
    };
    const Case cases[] = {{"4100", 2, 2},  {"5100", 1, 5},  {"5300", 1, 6},  {"6100", 5, 12}, {"6110", 1, 32},
                          {"6120", 1, 33}, {"6130", 1, 34}, {"7100", 2, 38}, {"7200", 3, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        TNougyouKessansyoRec rec;
        rec.Soneki[c.line].Name = "帳簿の名前";
        rec.Soneki[c.line].Kingaku = Yen(5);
        ApplyNougyouExterks(rec, {77, c.group, c.subrec, Yen(1), Yen(2)}, false);
        EXPECT_EQ(rec.Soneki[c.line].Rec, 77);
        EXPECT_EQ(rec.Soneki[c.line].Kingaku, Yen(5)) << "books kept: amounts stay";
        ApplyNougyouExterks(rec, {78, c.group, c.subrec, Yen(1), Yen(2)}, true);
        EXPECT_EQ(rec.Soneki[c.line].Rec, 78);
        EXPECT_EQ(rec.Soneki[c.line].Kingaku, Yen(2)) << "by hand: the closing column";
        EXPECT_EQ(rec.Soneki[c.line].Name, "帳簿の名前");
    }

    TNougyouKessansyoRec rec;
    // On a balance-sheet row kept by hand, both columns are taken: 11 as the opening and 12 as the
    // closing.
    ApplyNougyouExterks(rec, {5, "1100", 9, Yen(11), Yen(12)}, true);
    // With the books kept, only the item number is stored, so the closing balance stays 0.
    ApplyNougyouExterks(rec, {6, "2100", 14, Yen(13), Yen(14)}, false);
    ApplyNougyouExterks(rec, {7, "5200", 1, Yen(1), Yen(1)}, true);   // not an agriculture group
    ApplyNougyouExterks(rec, {8, "6100", 24, Yen(1), Yen(1)}, true);  // beyond the expense lines
    EXPECT_EQ(rec.Sisan[9].Rec, 5);
    EXPECT_EQ(rec.Sisan[9].KishuZan, Yen(11));
    EXPECT_EQ(rec.Sisan[9].KimatuZan, Yen(12));
    EXPECT_EQ(rec.Fusai[14].Rec, 6);
    EXPECT_EQ(rec.Fusai[14].KimatuZan, Amount());
    for (int i = 1; i <= 48; ++i) EXPECT_EQ(rec.Soneki[i].Rec, 0) << i;
}

// A record with every profit-and-loss input line set to a distinct amount.
TNougyouKessansyoRec ProfitAndLoss() {
    TNougyouKessansyoRec rec;
    // Writes one input line's amount in whole yen.
    auto set = [&rec](int line, std::int64_t yen) { rec.Soneki[line].Kingaku = Yen(yen); };
    set(1, 5000000);                                  // sales
    set(2, 200000);                                   // household consumption
    set(3, 100000);                                   // miscellaneous income
    set(5, 300000);                                   // opening produce stock
    set(6, 400000);                                   // closing produce stock
    for (int i = 8; i <= 30; ++i) set(i, 10000 * i);  // 10,000 × (8 + ... + 30) = 4,370,000
    set(32, 50000);
    set(33, 70000);
    set(34, 90000);
    set(37, 1000);
    set(38, 2000);
    set(39, 3000);
    set(41, 400000);
    set(42, 4000);
    set(43, 5000);
    set(44, 6000);
    return rec;
}

TEST(NougyouCalc, ProfitAndLossLines) {
    TNougyouKessansyoRec rec = ProfitAndLoss();
    rec.KoujoKubun = 2;  // no deduction: line 47 stays as it is
    CalcNougyou(rec, {}, {});
    const auto& s = rec.Soneki;
    EXPECT_EQ(s[4].Kingaku, Yen(5300000));
    EXPECT_EQ(s[7].Kingaku, Yen(5300000 - 300000 + 400000));  // 5,400,000
    EXPECT_EQ(s[31].Kingaku, Yen(4370000));
    EXPECT_EQ(s[35].Kingaku, Yen(4370000 + 50000 - 70000 - 90000));  // 4,260,000
    EXPECT_EQ(s[36].Kingaku, Yen(5400000 - 4260000));                // 1,140,000
    EXPECT_EQ(s[40].Kingaku, Yen(6000));
    EXPECT_EQ(s[45].Kingaku, Yen(415000));
    EXPECT_EQ(s[46].Kingaku, Yen(1140000 + 6000 - 415000));  // 731,000
    EXPECT_EQ(s[47].Kingaku, Amount());
    EXPECT_EQ(s[48].Kingaku, Yen(731000));
    EXPECT_EQ(rec.Koujo7, Yen(731000));
    EXPECT_EQ(rec.Fusai[24].KimatuZan, Yen(731000));
}

TEST(NougyouCalc, BlueReturnDeduction) {
    struct Case {
        int koujoKubun;
        std::int64_t income;  // line 46 before the deduction
        std::int64_t koujo6;  // already taken against real-estate income
        std::int64_t deduction;
    };
    // Second case: 650000 − 200000 = 450000, which still fits under the income of 500000.
    const Case cases[] = {
        {0, 500000, 0, 500000},                                // lowered to the income
        {0, 500000, 200000, 450000},                           // 650,000 less what real estate took
        {0, 2000000, 0, 650000},     {0, 2000000, 900000, 0},  // real estate used the whole ceiling
        {1, 2000000, 30000, 70000},  {1, 50000, 0, 50000},
        {0, -100000, 0, 0},     // a loss takes no deduction
        {3, 2000000, 0, 1234},  // neither choice: line 47 keeps what it had
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.koujoKubun) + "/" + std::to_string(c.income) + "/" +
                     std::to_string(c.koujo6));
        TNougyouKessansyoRec rec;
        rec.Soneki[1].Kingaku = Yen(c.income);  // sales alone make the income
        rec.Soneki[47].Kingaku = Yen(1234);
        rec.KoujoKubun = c.koujoKubun;
        rec.Koujo6 = Yen(c.koujo6);
        CalcNougyou(rec, {}, {});
        ASSERT_EQ(rec.Soneki[46].Kingaku, Yen(c.income));
        EXPECT_EQ(rec.Koujo7, Yen(c.income < 0 ? 0 : c.income));
        EXPECT_EQ(rec.Soneki[47].Kingaku, Yen(c.deduction));
        EXPECT_EQ(rec.Soneki[48].Kingaku, Yen(c.income - c.deduction));
    }
}

// Kuriire3 is recomputed as 5.5 % of Kuriire2 for every industry class tried, overwriting the 99
// put in. Kuriire5 is Kuriire1 + Kuriire4, so 100 + 20 = 120.
TEST(NougyouCalc, BadDebtLimitIsAlwaysFivePointFivePercent) {
    for (int gyoushu : {0, 1, 7}) {
        TNougyouKessansyoRec rec;
        rec.GyoushuKubun = gyoushu;
        rec.Hasuu = 0;
        rec.Kuriire1 = Yen(100);
        rec.Kuriire2 = Yen(1000001);  // 55,000.055 yen
        rec.Kuriire3 = Yen(99);
        rec.Kuriire4 = Yen(20);
        CalcNougyou(rec, {}, {});
        EXPECT_EQ(rec.Kuriire3, Yen(55000)) << "industry class " << gyoushu;
        EXPECT_EQ(rec.Kuriire5, Yen(120));
    }
    TNougyouKessansyoRec up;
    // Rounding mode 2 rounds 55000.055 up to 55001, where mode 0 drops the fraction.
    up.Hasuu = 2;
    up.Kuriire2 = Yen(1000001);
    CalcNougyou(up, {}, {});
    EXPECT_EQ(up.Kuriire3, Yen(55001)) << "a fraction moves away from zero";
}

// The produce total adds the field-crop, fruit and special-crop rows column by column. The
// livestock total adds the livestock rows to it. The non-produce total adds all four item kinds,
// and rows 5 of the labour and full-time-worker tables sum rows 1 to 4.
TEST(NougyouCalc, ScheduleTotalsAreTheSumsOfTheirRows) {
    TNougyouKessansyoRec rec;
    for (int i = 1; i <= 6; ++i) rec.Tahata[i].Hanbaigaku = Yen(100 * i);  // 2,100
    rec.Kajyu[3].Hanbaigaku = Yen(7);
    rec.Tokusyu[1].KishuKingaku = Yen(11);
    rec.Tahata[2].KimatuKingaku = Yen(13);
    rec.Kajyu[1].Kajisyohigaku = Yen(17);
    rec.Tikusan[3].Hanbaigaku = Yen(1000);
    rec.Tikusan[1].Kajisyohigaku = Yen(3);
    rec.NousanKei.Menseki = Yen(250);  // read from the table, not computed
    for (int i = 1; i <= 4; ++i) rec.Zassyu[i].Kingaku = Yen(i);
    rec.Misyukaku[5].KishuSuryo = Yen(2);
    rec.Hanbai[1].KishuKingaku = Yen(30);
    rec.Syubyou[8].KimatuSuryo = Yen(4);
    rec.Sonota[3].KimatuKingaku = Yen(50);
    rec.Sonota[1].KimatuKingaku = Yen(5);
    for (int i = 1; i <= 4; ++i) {
        rec.Yatoinin[i].Nissuu = 10 * i;
        rec.Yatoinin[i].Genkin = Yen(1000 * i);
        rec.Yatoinin[i].Genbutu = Yen(i);
        rec.Yatoinin[i].Goukei = Yen(999);  // recomputed
        rec.Yatoinin[i].Gensen = Yen(10);
        rec.Senjyu[i].Tukisuu = 12;
        rec.Senjyu[i].Kyuuyo = Yen(100000);
        rec.Senjyu[i].Shouyo = Yen(i);
        rec.Senjyu[i].Gensen = Yen(1);
    }
    CalcNougyou(rec, {}, {});

    // 2100 from the field crops plus 7 from the fruit row.
    EXPECT_EQ(rec.NousanKei.Hanbaigaku, Yen(2107));
    EXPECT_EQ(rec.NousanKei.KishuKingaku, Yen(11));
    EXPECT_EQ(rec.NousanKei.KimatuKingaku, Yen(13));
    EXPECT_EQ(rec.NousanKei.Kajisyohigaku, Yen(17));
    EXPECT_EQ(rec.NousanKei.Menseki, Yen(250));
    // 2107 from produce plus 1000 from livestock; the 17 + 3 = 20 in the next line follows the
    // same chain.
    EXPECT_EQ(rec.TikusanKei.Hanbaigaku, Yen(3107));
    EXPECT_EQ(rec.TikusanKei.Kajisyohigaku, Yen(20));
    EXPECT_EQ(rec.Zassyu[4].Kingaku, Yen(6)) << "row 4 is the sum of rows 1-3";
    EXPECT_EQ(rec.IgaiKei.KishuSuryo, Yen(2));
    EXPECT_EQ(rec.IgaiKei.KishuKingaku, Yen(30));
    EXPECT_EQ(rec.IgaiKei.KimatuSuryo, Yen(4));
    EXPECT_EQ(rec.IgaiKei.KimatuKingaku, Yen(55));
    // Cash plus kind: 2000 + 2, replacing the 999 put in.
    EXPECT_EQ(rec.Yatoinin[2].Goukei, Yen(2002));
    EXPECT_EQ(rec.Yatoinin[5].Nissuu, 100);
    EXPECT_EQ(rec.Yatoinin[5].Genkin, Yen(10000));
    EXPECT_EQ(rec.Yatoinin[5].Genbutu, Yen(10));
    EXPECT_EQ(rec.Yatoinin[5].Goukei, Yen(10010));
    EXPECT_EQ(rec.Yatoinin[5].Gensen, Yen(40));
    // Wage plus bonus: 100000 + 3.
    EXPECT_EQ(rec.Senjyu[3].Goukei, Yen(100003));
    EXPECT_EQ(rec.Senjyu[5].Tukisuu, 48);
    // 4 × 100000 + (1 + 2 + 3 + 4) = 400010; the month totals add up to 4 × 12 = 48.
    EXPECT_EQ(rec.Senjyu[5].Goukei, Yen(400010));
    EXPECT_EQ(rec.Senjyu[5].Gensen, Yen(4));
}

// For each row, the subtotal is seedlings plus fertiliser and the added amount is the subtotal
// less income. The next-year carry-forward is the previous carry plus the added amount less the
// acquisition amount. Row 3 totals rows 1 and 2 column by column.
TEST(NougyouCalc, RearingCostRows) {
    TNougyouKessansyoRec rec;
    auto& a = rec.Kajyugyuba[1];
    a.Kurikosigaku = Yen(300000);
    a.Syubyouhi = Yen(40000);
    a.Hiryouhi = Yen(60000);
    a.Syunyugaku = Yen(15000);
    a.Syutokugaku = Yen(100000);
    auto& b = rec.Kajyugyuba[2];
    b.Syubyouhi = Yen(1000);
    b.Syokei = Yen(77);  // recomputed
    CalcNougyou(rec, {}, {});
    EXPECT_EQ(a.Syokei, Yen(100000));
    EXPECT_EQ(a.Kasangaku, Yen(85000));
    EXPECT_EQ(a.YokunenKurikosigaku, Yen(300000 + 85000 - 100000));
    EXPECT_EQ(b.Syokei, Yen(1000));
    // Row 2 has only 1000 of seedlings, so its subtotal, added amount and carry-forward are all
    // 1000.
    EXPECT_EQ(b.YokunenKurikosigaku, Yen(1000));
    const auto& t = rec.Kajyugyuba[3];
    EXPECT_EQ(t.Kurikosigaku, Yen(300000));
    EXPECT_EQ(t.Syubyouhi, Yen(41000));
    EXPECT_EQ(t.Hiryouhi, Yen(60000));
    EXPECT_EQ(t.Syokei, Yen(101000));
    EXPECT_EQ(t.Syunyugaku, Yen(15000));
    EXPECT_EQ(t.Kasangaku, Yen(86000));
    EXPECT_EQ(t.Syutokugaku, Yen(100000));
    EXPECT_EQ(t.YokunenKurikosigaku, Yen(286000));
}

// Asset row 25 totals rows 1 to 24, giving openings 1 + … + 24 = 300 and closings 600. Liabilities
// row 24 is replaced by the income of 700, so row 25 is 23 × 1 + 700. Depreciation row 12 sums the
// assets passed in.
TEST(NougyouCalc, BalanceSheetTotalsAndDepreciationRow) {
    TNougyouKessansyoRec rec;
    for (int i = 1; i <= 24; ++i) {
        rec.Sisan[i].KishuZan = Yen(i);
        rec.Sisan[i].KimatuZan = Yen(2 * i);
        rec.Fusai[i].KimatuZan = Yen(1);
    }
    rec.Soneki[1].Kingaku = Yen(700);
    rec.KoujoKubun = 2;
    TGenkaSyokyakuRec asset;
    asset.Syutokukin = Yen(1000);
    asset.SyoukinKei = Yen(100);
    asset.Keihi = Yen(80);
    // The same asset is passed twice, so each column of the total row doubles.
    CalcNougyou(rec, {asset, asset}, {});
    EXPECT_EQ(rec.Fusai[24].KimatuZan, Yen(700)) << "income before the deduction";
    EXPECT_EQ(rec.Sisan[25].KishuZan, Yen(300));
    EXPECT_EQ(rec.Sisan[25].KimatuZan, Yen(600));
    EXPECT_EQ(rec.Fusai[25].KimatuZan, Yen(23 + 700));
    EXPECT_EQ(rec.Genka[12].Syutokukin, Yen(2000));
    EXPECT_EQ(rec.Genka[12].SyoukinKei, Yen(200));
    EXPECT_EQ(rec.Genka[12].Keihi, Yen(160));
}

}  // namespace
}  // namespace karuneo::statements
