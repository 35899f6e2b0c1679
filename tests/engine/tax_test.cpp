/*
 * Checks the tax helpers with table-driven cases: rounding modes, the tax-class code table,
 * normalizing codes between general and simplified taxation, the rate chosen by kind, date and
 * data version, and which codes each tax account accepts. Each table row pairs inputs with
 * expected results, and a loop compares them, labelling a failure with SCOPED_TRACE or a streamed
 * message. The tests share no state; amounts come from decimal text through A or from whole yen.
 */
#include "engine/tax.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace karuneo::engine {
namespace {

// Builds an Amount from decimal text such as "-2.4999"; value() takes it out of the parse result,
// so every literal in these tables must parse.
Amount A(const char* text) { return Amount::parse(text).value(); }

TEST(Rounding, RoundAmountAndRoundYenDifferOnlyOnNegativeRoundUp) {
    const struct {
        int mode;
        const char* in;
        const char* amount;
        const char* yen;
    } cases[] = {
        {0, "1.9", "1", "1"},    {0, "-1.9", "-1", "-1"}, {0, "3", "3", "3"},         {1, "2.5", "3", "3"},
        {1, "-2.5", "-3", "-3"}, {1, "2.4999", "2", "2"}, {1, "-2.4999", "-2", "-2"}, {2, "1.5", "2", "2"},
        {2, "-1.5", "0", "-2"},  {2, "1.0001", "2", "2"}, {2, "-0.0001", "1", "-1"},  {2, "-4", "-4", "-4"},
        {7, "0.5", "1", "1"},
    };
    for (const auto& c : cases) {
        // The rows carry no names, so the trace adds the mode and input text to any failure inside
        // the loop.
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.in);
        EXPECT_EQ(RoundAmount(c.mode, A(c.in)), A(c.amount));
        EXPECT_EQ(RoundYen(c.mode, A(c.in)), A(c.yen));
    }
}

TEST(TaxClass, CodeTable) {
    const struct {
        int code;
        const char* group;
        const char* name;
        int side, kind, kanni;
    } cases[] = {
        {110, "売上", "課税売上", 3, 1, 1},
        {114, "売上", "第４種課税売上", 3, 1, 2},
        {140, "売上", "非課税売上（有価証券）", 3, 0, 0},
        {210, "貸倒回収", "課税売上", 3, 1, 0},
        {316, "返還", "第６種課税返還", 1, 1, 2},
        {450, "貸倒", "非課税売上（輸出等）", 1, 0, 0},
        {533, "仕入", "非課税売上対調整（棚卸）", 1, 2, 0},
        {540, "仕入", "非課税仕入", 1, 0, 0},
        {563, "仕入", "非課売上対応課税仕入返還", 3, 2, 0},
        {582, "仕入", "共通売上対応特定仕入返還", 3, 2, 0},
        {610, "仮受", "売上", 3, 0, 1},
        {633, "仮受", "第３種課税返還", 1, 0, 2},
        {640, "仮受", "貸倒", 1, 0, 0},
        {725, "仮払", "共通売上対応課税輸入(国)", 1, 0, 0},
        {733, "仮払", "非課売上対応調整（棚卸）", 1, 0, 0},
        {776, "仮払", "非課売対課税輸入返還(国)", 3, 0, 0},
        {810, "課税対象外", "課税対象外・不課税", 0, 0, 0},
        {910, "区分未定", "区分未定　　　　　　", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const TTaxClass t = GetTaxClass(c.code);
        EXPECT_TRUE(t.valid);
        EXPECT_EQ(t.group, c.group);
        // The expected name goes through PadRightCut to 24, and the stored name must measure 24
        // CP932 bytes, so names are compared in padded form; 区分未定 followed by six full-width
        // spaces is 20 bytes before padding.
        EXPECT_EQ(t.name, PadRightCut(c.name, 24));
        EXPECT_EQ(Cp932ByteLength(t.name), 24u);
        EXPECT_EQ(t.side, c.side);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.kanni, c.kanni);
    }
    // Codes in the gaps of the table, at both ends (0, 999) and just past a range (541, 734, 777,
    // 811), give valid false, a space-padded "Error" group, a one-space name and kanni 9.
    for (int code : {0, 117, 160, 510, 541, 554, 600, 617, 714, 734, 777, 811, 999}) {
        const TTaxClass t = GetTaxClass(code);
        EXPECT_FALSE(t.valid) << code;
        EXPECT_EQ(t.group, "Error               ");
        EXPECT_EQ(t.name, " ");
        EXPECT_EQ(t.kanni, 9);
    }
}

// Under general taxation a sales, return or received-tax code loses its last digit (113 to 110,
// 636 to 630); under simplified taxation a code ending in 0 takes the business type as its last
// digit (310 with type 4 to 314). A code that already carries a type, bad-debt recovery 210,
// business type 0 and purchase code 511 come back unchanged.
TEST(TaxClass, NormalizeBetweenGeneralAndSimplifiedTaxation) {
    const struct {
        int code;
        bool simplified;
        int business;
        int expected;
    } cases[] = {
        {113, false, 4, 110}, {636, false, 1, 630}, {110, false, 3, 110}, {310, true, 4, 314},
        {610, true, 6, 616},  {630, true, 1, 631},  {113, true, 4, 113},  {210, true, 4, 210},
        {110, true, 0, 110},  {511, false, 2, 511},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeTaxCode(c.code, c.simplified, c.business), c.expected) << c.code;
    }
}

TEST(TaxRate, ByKindDateAndDataVersion) {
    const TDataVersion v8{8, 0}, v61{6, 1}, v60{6, 0}, v5{5, 9};
    const struct {
        int kind;
        int y, m, d;
        TDataVersion v;
        int rate;
    } cases[] = {
        {3, 1997, 3, 31, v8, 3},
        {1, 1997, 4, 1, v8, 3},
        {3, 1997, 4, 1, v8, 5},
        {3, 2014, 3, 31, v8, 5},
        {0, 2014, 4, 1, v8, 8},
        {2, 2014, 4, 1, v8, 5},
        {1, 2014, 4, 1, v8, 3},
        {3, 2014, 4, 1, v61, 8},
        {3, 2014, 4, 1, v60, 5},
        {3, 2020, 1, 1, v5, 5},
        // 10 % and the reduced 8 % from 2019-10-01; before it they give the standard 8 %, and the
        // standard rate (kind 0, or a kind the table does not know) becomes 10 % on that day.
        {0, 2019, 9, 30, v8, 8},
        {0, 2019, 10, 1, v8, 10},
        {9, 2019, 10, 1, v8, 10},
        {4, 2019, 10, 1, v8, 10},
        {5, 2019, 10, 1, v8, 8},
        {4, 2019, 9, 30, v8, 8},
        {5, 2019, 9, 30, v8, 8},
        {3, 2023, 6, 1, v8, 8},
        {2, 2023, 6, 1, v8, 5},
        {4, 2023, 6, 1, v60, 5},
        {0, 2023, 6, 1, v61, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetTaxRate(c.kind, EncodeDateOrZero(c.y, c.m, c.d), c.v), Amount::fromYen(c.rate))
            << c.kind << " " << c.y << "-" << c.m << "-" << c.d;
    }
    // EffectiveRateKind falls back to 0 when a kind is not yet in force on the date: kind 3 before
    // 2014-04-01, kind 4 before 2019-10-01, and kind 5 under data version 6.0 even after that day;
    // kind 1 keeps itself.
    EXPECT_EQ(EffectiveRateKind(3, EncodeDateOrZero(2014, 3, 31), v8), 0);
    EXPECT_EQ(EffectiveRateKind(1, EncodeDateOrZero(2014, 3, 31), v8), 1);
    EXPECT_EQ(EffectiveRateKind(3, EncodeDateOrZero(2014, 4, 1), v8), 3);
    EXPECT_EQ(EffectiveRateKind(4, EncodeDateOrZero(2019, 9, 30), v8), 0);
    EXPECT_EQ(EffectiveRateKind(4, EncodeDateOrZero(2019, 10, 1), v8), 4);
    EXPECT_EQ(EffectiveRateKind(5, EncodeDateOrZero(2019, 10, 1), v8), 5);
    EXPECT_EQ(EffectiveRateKind(5, EncodeDateOrZero(2019, 10, 1), v60), 0);
}

TEST(TaxCheck, CodesAllowedOnTheTaxAccounts) {
    // As the messages show, IN is checked as the paid-tax account, OUT as the received-tax account
    // and SUND as the sundry account; the simplified copy differs only in its flag.
    const TTaxCheckContext general{"IN", "OUT", "SUND", false};
    TTaxCheckContext simplified = general;
    simplified.simplified = true;
    const Date day = EncodeDateOrZero(2020, 1, 1);
    const struct {
        const TTaxCheckContext* ctx;
        const char* account;
        int code;
        int counter;
        bool ok;
        const char* message;
        int codeAfter, counterAfter;
    } cases[] = {
        {&general, "IN", 724, 810, true, "", 724, 810},
        {&general, "IN", 610, 810, false, "仮払消費税の税コードは[700番台,810,910]を使用してください。", 610,
         810},
        {&general, "OUT", 640, 910, true, "", 640, 910},
        {&general, "OUT", 612, 810, true, "注意：原則課税が選択されています。", 612, 810},
        {&general, "OUT", 711, 810, false, "仮受消費税の税コードは[600番台,810,910]を使用してください。", 711,
         810},
        {&simplified, "OUT", 610, 810, true, "注意：簡易課税が選択されています。", 610, 810},
        {&simplified, "OUT", 615, 810, true, "", 615, 810},
        {&general, "OUT", 610, 110, false,
         "仮受消費税、仮払消費税の相手税コードは[810,910]を使用してください。", 610, 810},
        {&general, "SUND", 110, 810, false, "諸口の消費税コードは、[810,910]を使用してください。", 810, 810},
        {&general, "SALES", 110, 511, true, "", 110, 511},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + std::to_string(c.code));
        // message starts as "old" so each case also proves it is overwritten, with an empty string
        // when the code passes without a note.
        std::string message = "old";
        // code and counter are changed in place: a tax account's counter code 110 comes back as
        // 810, and a sundry account's code 110 as 810, both with false.
        int code = c.code, counter = c.counter;
        EXPECT_EQ(CheckTaxCodeForAccount(message, c.account, code, counter, day, Amount::fromYen(8), *c.ctx),
                  c.ok);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(code, c.codeAfter);
        EXPECT_EQ(counter, c.counterAfter);
    }
}

TEST(TaxCheck, SpecificPurchaseCodesNeedTheirDateAndRate) {
    const TTaxCheckContext ctx{"IN", "OUT", "SUND", false};
    std::string message;
    int code = 552, counter = 810;
    // These codes are refused before 2015-10-01 even at the 8 % rate.
    EXPECT_FALSE(CheckTaxCodeForAccount(message, "EXP", code, counter, EncodeDateOrZero(2015, 9, 30),
                                        Amount::fromYen(8), ctx));
    EXPECT_EQ(message,
              "特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では[2015/10/"
              "01]より前の取引を登録できません。");
    // From 2015-10-01 the rate is checked instead: 5 % is refused, while 8 % and, on 2019-10-01,
    // 10 % are accepted with an empty message.
    EXPECT_FALSE(CheckTaxCodeForAccount(message, "EXP", code, counter, EncodeDateOrZero(2015, 10, 1),
                                        Amount::fromYen(5), ctx));
    EXPECT_EQ(message,
              "特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では税率[5%]は使用できません。");
    EXPECT_TRUE(CheckTaxCodeForAccount(message, "EXP", code, counter, EncodeDateOrZero(2015, 10, 1),
                                       Amount::fromYen(8), ctx));
    EXPECT_EQ(message, "");
    // The 10 % rate of 2019-10-01 on is a rate these codes take too.
    message = "old";
    EXPECT_TRUE(CheckTaxCodeForAccount(message, "EXP", code, counter, EncodeDateOrZero(2019, 10, 1),
                                       Amount::fromYen(10), ctx));
    EXPECT_EQ(message, "");
    // All six codes share one message, so 582 gives the same text with the refused rate 3 %.
    code = 582;
    EXPECT_FALSE(CheckTaxCodeForAccount(message, "EXP", code, counter, EncodeDateOrZero(2019, 10, 1),
                                        Amount::fromYen(3), ctx));
    EXPECT_EQ(message,
              "特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では税率[3%]は使用できません。");
}

}  // namespace
}  // namespace karuneo::engine
