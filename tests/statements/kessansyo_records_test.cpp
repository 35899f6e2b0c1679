/*
 * Tests the reset routine shared by the individual, real-estate and agriculture statement records,
 * and the one-based row tables they hold. Each record is filled with stray values and then cleared
 * against sample account settings. The checks confirm that amounts, names, flags and notes come
 * back empty while the period, reading, trade names and code are copied from the settings. An
 * explicit time becomes the statement date; without one the current time is used. The last test
 * pins the table sizes and which line numbers are valid.
 */
#include "statements/kessansyo_records.h"

#include <gtest/gtest.h>

#include "data/acc_info.h"

namespace karuneo::statements {
namespace {

// The settings fields that ClearKessansyo copies into every record header; the fiscal period runs
// from 1 January to 31 December 2025.
data::TACCINF SampleSettings() {
    data::TACCINF acc;
    acc.KISHU = EncodeDateOrZero(2025, 1, 1);
    acc.KIMATU = EncodeDateOrZero(2025, 12, 31);
    acc.SKANA = "ヤマダ";
    acc.SHOUGOU = "山田商店";
    acc.AO_YAGO = "山田屋";
    acc.AO_SHOKUGYO2 = "小売";
    acc.SCODE2 = "S2";
    return acc;
}

TEST(KessansyoRecords, ClearResetsAmountsNamesAndPresetsHeader) {
    TKojinKessansyoRec rec;
    rec.Tegaki = 1;
    rec.HizukeUmu = 1;
    rec.Soneki[45].Kingaku = Amount::fromYen(99);
    rec.Soneki[3].Name = "仕入";
    rec.Tukibetu[15].Uriage = Amount::fromYen(5);
    rec.Sisan[25].KimatuZan = Amount::fromYen(7);
    rec.Kyuyo[6].Simei = "3";
    rec.Koujo65 = Amount::fromYen(650000);
    rec.Note[5] = "x";
    rec.ZeirisiSimei1 = "税理士";
    rec.Genka[12].SyoukinKei = Amount::fromYen(1);

    // Half a day past the date serial, so the check on Hizuke also shows that the time of day is
    // kept as given.
    const Date now = EncodeDateOrZero(2026, 3, 1) + 0.5;
    ClearKessansyo(rec, SampleSettings(), now);

    EXPECT_EQ(rec.Tegaki, 0);
    EXPECT_EQ(rec.HizukeUmu, 0);
    for (const auto& line : rec.Soneki) {
        EXPECT_EQ(line.Kingaku, Amount());
        EXPECT_TRUE(line.Name.empty());
    }
    EXPECT_EQ(rec.Tukibetu[15].Uriage, Amount());
    EXPECT_EQ(rec.Sisan[25].KimatuZan, Amount());
    EXPECT_TRUE(rec.Kyuyo[6].Simei.empty());
    EXPECT_EQ(rec.Koujo65, Amount());
    EXPECT_TRUE(rec.Note[5].empty());
    EXPECT_TRUE(rec.ZeirisiSimei1.empty());
    EXPECT_EQ(rec.Genka[12].SyoukinKei, Amount());

    EXPECT_EQ(rec.Kishu, EncodeDateOrZero(2025, 1, 1));
    EXPECT_EQ(rec.Kimatu, EncodeDateOrZero(2025, 12, 31));
    // The second period-end field is filled from the same KIMATU setting as Kimatu.
    EXPECT_EQ(rec.Kimatu2, EncodeDateOrZero(2025, 12, 31));
    EXPECT_EQ(rec.Hizuke, now);
    EXPECT_EQ(rec.SKana, "ヤマダ");
    EXPECT_EQ(rec.Shougou, "山田商店");
    EXPECT_EQ(rec.AoYago, "山田屋");
    EXPECT_EQ(rec.AoShokugyo2, "小売");
    EXPECT_EQ(rec.SCode2, "S2");
}

TEST(KessansyoRecords, OtherRecordsResetTheSameWay) {
    TFudosanKessansyoRec fudosan;
    fudosan.FudosanBessi = 1;
    fudosan.Fudosan[16].Nengaku = Amount::fromYen(3);
    fudosan.Note[30] = "n";
    TNougyouKessansyoRec nougyou;
    nougyou.Yatoinin[4].SimeiJusho = "2";
    nougyou.IgaiKei.KimatuKingaku = Amount::fromYen(4);
    nougyou.Soneki[48].Kingaku = Amount::fromYen(8);

    const auto acc = SampleSettings();
    // No time is passed here, so Hizuke takes the current time and can only be bounded from below.
    ClearKessansyo(fudosan, acc);
    ClearKessansyo(nougyou, acc);

    EXPECT_EQ(fudosan.FudosanBessi, 0);
    EXPECT_EQ(fudosan.Fudosan[16].Nengaku, Amount());
    EXPECT_TRUE(fudosan.Note[30].empty());
    EXPECT_EQ(fudosan.AoYago, "山田屋");
    EXPECT_GT(fudosan.Hizuke, acc.KIMATU);  // the current time, which lies after this old year
    EXPECT_TRUE(nougyou.Yatoinin[4].SimeiJusho.empty());
    EXPECT_EQ(nougyou.IgaiKei.KimatuKingaku, Amount());
    EXPECT_EQ(nougyou.Soneki[48].Kingaku, Amount());
    EXPECT_EQ(nougyou.Kishu, acc.KISHU);
}

TEST(KessansyoRecords, RowTablesAreNumberedFromOne) {
    TKojinKessansyoRec rec;
    EXPECT_EQ(rec.Kyuyo.kRows, 7);
    EXPECT_EQ(rec.Senjyu.kRows, 6);
    EXPECT_FALSE(rec.Kyuyo.Has(0));
    EXPECT_FALSE(rec.Kyuyo.Has(8));
    EXPECT_EQ(rec.Soneki.Find(46), nullptr);
    EXPECT_EQ(rec.Soneki.Find(0), nullptr);
    rec.Soneki[1].Kingaku = Amount::fromYen(1);
    EXPECT_EQ(rec.Soneki.begin()->Kingaku, Amount::fromYen(1));  // line 1 is the first row
}

}  // namespace
}  // namespace karuneo::statements
