// The agriculture statement reader over a generated agriculture data set whose statement tables
// are replaced here by small hand-made rows: where each row lands, the header oddities, the period
// switch, and the failure path.
#include "statements/nougyou_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "admin/books.h"
#include "admin/books_kind.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/acc_info.h"
#include "support/data_module_fixture.h"

namespace karuneo::statements {
namespace {

// Raw takes internal units: the reader turns an area of 12.5 into Raw(125000), so one yen is
// 10,000 raw units.
Amount Yen(std::int64_t y) { return Amount::fromYen(y); }
Amount Raw(std::int64_t r) { return Amount::fromRaw(r); }

// Each test opens a freshly generated agriculture data set and reads it through
// TNougyouKessansyoIO, optionally after editing tables with execDat.
class NougyouReader : public data::test::DataModuleTest {
protected:
    void open(int journalCount = 300) {
        // The data set covers 2023, which is why HeaderBooksAndPeriod expects the calendar year
        // 2023 as the fiscal period.
        books = admin::GenerateBooks(admin::BooksKind::Agriculture, 2023, 7, journalCount);
        openGenerated(books, "farm");
    }

    // Replaces the generated schedules with the rows each test names.
    void clearTables() {
        // Empties only the schedule tables. AO_SINKOKU and EXTERKS keep their generated rows, so
        // the header and the account pass still have data.
        for (const char* t : {"AO_SYUNYU", "AO_SYUNYU_ZASHUU", "AO_NOUSANBUTUIGAI", "AO_YATOININHI",
                              "AO_KAJYU", "AO_KAJYU_KEISAN", "AO_TIDAI_CHINSHAKU", "AO_NOTE"})
            execDat(std::string("DELETE FROM ") + t);
    }

    // Reads in mode 0 and fails the calling test if the result is not 1, if any message was shown,
    // or if a transaction is left open. On failure the last shown message is printed. The record
    // is returned by value.
    TNougyouKessansyoRec read() {
        TNougyouKessansyoIO io(dm);
        EXPECT_EQ(io.ReadKessansyo(0), 1) << (messages.shown.empty() ? "" : messages.shown.back().text);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(dm.IBTransactionDAT.active()) << "the reader commits what it started";
        return io.Rec;
    }

    admin::Books books;
};

TEST_F(NougyouReader, IncomeAndStockRowsLandByItemInReadOrder) {
    open();
    clearTables();
    // Row numbers come from the order read, not from REC; seven field-crop rows fill the six rows.
    for (int k = 0; k < 7; ++k)
        execDat("INSERT INTO AO_SYUNYU (ITEM, REC, KUBUN1, MENSEKI, HANBAIGAKU) VALUES ('TAHATA', " +
                std::to_string(10 + 3 * k) + ", '作物" + std::to_string(k + 1) + "', 12.5, " +
                std::to_string(1000 * (k + 1)) + ")");
    // Each amount column gets a distinct number so that the checks below reveal any mix-up between
    // columns.
    execDat(
        "INSERT INTO AO_SYUNYU (ITEM, REC, KUBUN1, KUBUN2, MENSEKI, SYUUKAKURYO, KISHU_SURYO, KISHU_KINGAKU, "
        "HANBAIGAKU, KAJISYOHIGAKU, KIMATU_SURYO, KIMATU_KINGAKU) VALUES ('KAJYU', 40, 'りんご', '成園', 1, "
        "2, 3, "
        "4, 5, 6, 7, 8)");
    execDat(
        "INSERT INTO AO_SYUNYU (ITEM, REC, KUBUN1, MENSEKI, HANBAIGAKU) VALUES ('TOKUSYU', 2, '温室', 9, "
        "99)");
    // The totals row carries area 200 and amount 777; only the area may survive, and 777 must not
    // appear in the computed totals.
    execDat(
        "INSERT INTO AO_SYUNYU (ITEM, REC, KUBUN1, MENSEKI, HANBAIGAKU) VALUES ('NOUSANKEI', 1, '合計', 200, "
        "777)");
    execDat(
        "INSERT INTO AO_SYUNYU (ITEM, REC, KUBUN1, HANBAIGAKU, KAJISYOHIGAKU) VALUES ('TIKUSAN', 5, '牛', "
        "300, 30)");
    // An item name that matches no schedule; the totals below show that its 5 yen is counted
    // nowhere.
    execDat("INSERT INTO AO_SYUNYU (ITEM, REC, KUBUN1, HANBAIGAKU) VALUES ('OTHER', 1, 'どこにも', 5)");
    // The REC values 2 and 7 are ignored for placement: these land on rows 1 and 2 in the order
    // read.
    execDat("INSERT INTO AO_SYUNYU_ZASHUU (REC, KUBUN, KINGAKU) VALUES (2, '助成金', 1234.5)");
    execDat("INSERT INTO AO_SYUNYU_ZASHUU (REC, KUBUN, KINGAKU) VALUES (7, '補償金', 100.4)");
    execDat(
        "INSERT INTO AO_NOUSANBUTUIGAI (ITEM, REC, KUBUN, KISHU_SURYO, KISHU_TANI, KISHU_KINGAKU, "
        "KIMATU_SURYO, "
        "KIMATU_TANI, KIMATU_KINGAKU) VALUES ('SYUBYOU', 3, '種もみ', 1.5, 'kg', 10, 2.5, 'kg', 20)");
    execDat(
        "INSERT INTO AO_NOUSANBUTUIGAI (ITEM, REC, KUBUN, KIMATU_KINGAKU) VALUES ('HANBAI', 1, '子牛', 50)");
    execDat(
        "INSERT INTO AO_NOUSANBUTUIGAI (ITEM, REC, KUBUN, KIMATU_KINGAKU) VALUES ('MISYUKAKU', 4, '麦', 60)");
    execDat(
        "INSERT INTO AO_NOUSANBUTUIGAI (ITEM, REC, KUBUN, KIMATU_KINGAKU) VALUES ('SONOTA', 8, '肥料', 70)");

    const TNougyouKessansyoRec rec = read();
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(rec.Tahata[i].Kubun1, "作物" + std::to_string(i)) << i;
        EXPECT_EQ(rec.Tahata[i].Menseki, Raw(125000));
        EXPECT_EQ(rec.Tahata[i].Hanbaigaku, Yen(1000 * i));
    }
    const TSyunyuKingakuRec& k = rec.Kajyu[1];
    EXPECT_EQ(k.Kubun2, "成園");
    EXPECT_EQ(k.Menseki, Yen(1));
    EXPECT_EQ(k.Syuukakuryo, Yen(2));
    EXPECT_EQ(k.KishuSuryo, Yen(3));
    EXPECT_EQ(k.KishuKingaku, Yen(4));
    EXPECT_EQ(k.Hanbaigaku, Yen(5));
    EXPECT_EQ(k.Kajisyohigaku, Yen(6));
    EXPECT_EQ(k.KimatuSuryo, Yen(7));
    EXPECT_EQ(k.KimatuKingaku, Yen(8));
    EXPECT_EQ(rec.Tokusyu[1].Kubun1, "温室");
    EXPECT_EQ(rec.Tikusan[1].Kubun1, "牛");
    // Of the totals row only the area is read; its amounts are computed.
    EXPECT_EQ(rec.NousanKei.Menseki, Yen(200));
    // 1000 + … + 6000 = 21000 from the six field-crop rows (the seventh row's 7000 is dropped),
    // plus 5 for fruit and 99 for the special crop.
    EXPECT_EQ(rec.NousanKei.Hanbaigaku, Yen(21000 + 5 + 99));
    // The livestock total builds on the produce total and adds the 300 of the cattle row.
    EXPECT_EQ(rec.TikusanKei.Hanbaigaku, Yen(21104 + 300));
    EXPECT_TRUE(rec.NousanKei.Kubun1.empty());

    EXPECT_EQ(rec.Zassyu[1].Kubun, "助成金");
    // 1234.5 rounds to 1235, and 100.4 rounds to 100.
    EXPECT_EQ(rec.Zassyu[1].Kingaku, Yen(1235)) << "read as whole yen";
    EXPECT_EQ(rec.Zassyu[2].Kingaku, Yen(100));
    // Row 4 holds the sum of the rows above: 1235 + 100 = 1335.
    EXPECT_EQ(rec.Zassyu[4].Kingaku, Yen(1335));

    EXPECT_EQ(rec.Syubyou[1].Kubun, "種もみ");
    // 1.5 read as a quantity with four decimal places: 15000 raw units.
    EXPECT_EQ(rec.Syubyou[1].KishuSuryo, Raw(15000));
    EXPECT_EQ(rec.Syubyou[1].KishuTani, "kg");
    EXPECT_EQ(rec.Syubyou[1].KimatuKingaku, Yen(20));
    EXPECT_EQ(rec.Hanbai[1].Kubun, "子牛");
    EXPECT_EQ(rec.Misyukaku[1].Kubun, "麦");
    EXPECT_EQ(rec.Sonota[1].Kubun, "肥料");
    // The non-produce total adds the closing amounts of all four item kinds: 20 + 50 + 60 + 70.
    EXPECT_EQ(rec.IgaiKei.KimatuKingaku, Yen(200));
}

TEST_F(NougyouReader, LabourRearingRentAndNotesLandByRec) {
    open();
    clearTables();
    // SIKYU_GOKEI is given as 1 so the check can tell a stored total from a recomputed one.
    execDat(
        "INSERT INTO AO_YATOININHI (REC, SIMEI, NISUU, SIKYU_GENKIN, SIKYU_GENBUTU, SIKYU_GOKEI, "
        "GENSENZEIGAKU) "
        "VALUES (2, '田中　一郎', 30, 240000, 10000, 1, 5000)");
    execDat("INSERT INTO AO_YATOININHI (REC, SIMEI, NISUU, SIKYU_GENKIN) VALUES (4, '3', 45, 300000)");
    // REC 6 lies past the input rows; row 5 of the labour table is its totals row.
    execDat("INSERT INTO AO_YATOININHI (REC, SIMEI, NISUU, SIKYU_GENKIN) VALUES (6, '範囲外', 1, 1)");
    // The subtotal, added amount and carry-forward are stored as 1 to show they are recomputed:
    // 40000 + 60000 = 100000, then 100000 − 15000 = 85000, then 300000 + 85000 − 100000 = 285000.
    execDat(
        "INSERT INTO AO_KAJYU (REC, MEISHOU1, MEISHOU2, SYUTOKUHIZUKE_YY, SYUTOKUHIZUKE_MM, "
        "SYUTOKUHIZUKE_DD, "
        "ZENNENKURIKOSIGAKU, IKUSEI_SYUBYOUHI, IKUSEI_HIRYOUHI, IKUSEI_SYOKEI, IKUSEI_SYUNYUGAKU, "
        "IKUSEI_KASANGAKU, SYUTOKUGAKU, YOKUNENKURIKOSIGAKU) VALUES (2, 'りんご', 'ふじ', 'H30', '04', '01', "
        "300000, 40000, 60000, 1, 15000, 1, 100000, 1)");
    execDat("INSERT INTO AO_KAJYU_KEISAN (REC, KEISANHOUHOU) VALUES (3, '実額による')");
    execDat("INSERT INTO AO_KAJYU_KEISAN (REC, KEISANHOUHOU) VALUES (5, '範囲外')");
    execDat(
        "INSERT INTO AO_TIDAI_CHINSHAKU (REC, JYUSHO1, JYUSHO2, KOSAKURYO, MENSEKI, SHIHARAIGAKU) VALUES (2, "
        "'上田市', '地主　次郎', '金銭', 3000, 120000)");
    for (int rec = 1; rec <= 12; ++rec)
        execDat("INSERT INTO AO_NOTE (REC, NOTE) VALUES (" + std::to_string(rec) + ", '特記" +
                std::to_string(rec) + "')");

    const TNougyouKessansyoRec rec = read();
    EXPECT_TRUE(rec.Yatoinin[1].SimeiJusho.empty());
    EXPECT_EQ(rec.Yatoinin[2].SimeiJusho, "田中　一郎");
    EXPECT_EQ(rec.Yatoinin[2].Nissuu, 30);
    EXPECT_EQ(rec.Yatoinin[2].Genbutu, Yen(10000));
    EXPECT_EQ(rec.Yatoinin[2].Goukei, Yen(250000)) << "recomputed from cash and kind";
    EXPECT_EQ(rec.Yatoinin[2].Gensen, Yen(5000));
    EXPECT_EQ(rec.Yatoinin[4].SimeiJusho, "3");
    // The totals row adds rows 2 and 4 only: 30 + 45 days and 240000 + 300000 yen.
    EXPECT_EQ(rec.Yatoinin[5].Nissuu, 75);
    EXPECT_EQ(rec.Yatoinin[5].Genkin, Yen(540000)) << "row 6 of the table has no room";

    const TKajyuGyubaIkuseiRec& k = rec.Kajyugyuba[2];
    EXPECT_EQ(k.Meishou2, "ふじ");
    EXPECT_EQ(k.SyutokuNen, "H30");
    EXPECT_EQ(k.SyutokuTuki, "04");
    EXPECT_EQ(k.SyutokuHi, "01");
    EXPECT_EQ(k.Kurikosigaku, Yen(300000));
    EXPECT_EQ(k.Syokei, Yen(100000));
    EXPECT_EQ(k.Kasangaku, Yen(85000));
    EXPECT_EQ(k.YokunenKurikosigaku, Yen(285000));
    EXPECT_EQ(rec.KeisanHouhou[3], "実額による");
    // Calculation-method rows are placed by REC, so row 1 stays empty when only REC 3 is inserted.
    EXPECT_TRUE(rec.KeisanHouhou[1].empty());

    EXPECT_EQ(rec.Tinsyaku[2].Jusho2, "地主　次郎");
    EXPECT_EQ(rec.Tinsyaku[2].Kosakuryo, "金銭");
    EXPECT_EQ(rec.Tinsyaku[2].Menseki, Yen(3000));
    EXPECT_EQ(rec.Tinsyaku[2].Siharaigaku, Yen(120000));

    EXPECT_EQ(rec.Note[1], "特記1");
    EXPECT_EQ(rec.Note[10], "特記10");
}

TEST_F(NougyouReader, HeaderBooksAndPeriod) {
    open();
    execDat(
        "UPDATE AO_SINKOKU SET GYOUSHUKUBUN=1, HASUU=0, KURIIRE2=1000001, KURIIRE3=1, FUSAIRISI=80000, "
        "KOUJOKUBUN=0, KOUJO6=0");
    // Switch value 1 keeps the fiscal period, as the first read checks; value 2 later makes the
    // reader use this print range instead.
    dm.AccInf.PrintKikanUse = 1;
    dm.AccInf.PrintKikanStart = EncodeDateOrZero(2023, 4, 1);
    dm.AccInf.PrintKikanEnd = EncodeDateOrZero(2023, 9, 30);

    TNougyouKessansyoIO io(dm);
    EXPECT_EQ(io.ZeiKubun, dm.AccInf.TAXDEFUH) << "the tax mode stays at the data set's default";
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    const TNougyouKessansyoRec& rec = io.Rec;
    EXPECT_EQ(rec.NikuyouGyuu, Yen(80000)) << "the beef-cattle amount travels in FUSAIRISI";
    EXPECT_EQ(rec.Kuriire3, Yen(55000)) << "5.5 % although the industry class is 1";
    // The tax accountant's name comes from the generated data set, not from this update.
    EXPECT_EQ(rec.ZeirisiSimei2, "税理士　海辺　誠");
    EXPECT_EQ(rec.Kishu, EncodeDateOrZero(2023, 1, 1)) << "switch value 1 keeps the fiscal year";
    EXPECT_EQ(rec.Kimatu, EncodeDateOrZero(2023, 12, 31));

    // The books: names from the accounts, a balanced balance sheet and the income chain.
    EXPECT_EQ(rec.Soneki[1].Name, "販売金額");
    EXPECT_NE(rec.Soneki[1].Kingaku, Amount());
    EXPECT_NE(rec.Soneki[1].Rec, 0) << "statement item numbers are stored";
    EXPECT_EQ(rec.Sisan[1].Name, "現金");
    EXPECT_EQ(rec.Fusai[24].KimatuZan, rec.Soneki[46].Kingaku);
    EXPECT_EQ(rec.Sisan[25].KimatuZan, rec.Fusai[25].KimatuZan);
    EXPECT_EQ(rec.Soneki[48].Kingaku, rec.Soneki[46].Kingaku - rec.Soneki[47].Kingaku);
    EXPECT_FALSE(rec.Genka[1].Name.empty()) << "the asset register reaches the schedule";

    dm.AccInf.PrintKikanUse = 2;
    // The same reader object is reused. The second read replaces the period with the print range,
    // so repeated reads follow the current switch.
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    EXPECT_EQ(io.Rec.Kishu, EncodeDateOrZero(2023, 4, 1));
    EXPECT_EQ(io.Rec.Kimatu, EncodeDateOrZero(2023, 9, 30));
}

TEST_F(NougyouReader, ManualStatementTakesTheItemAmountsAndKeepsTheAccountNames) {
    open();
    execDat("UPDATE AO_SINKOKU SET TEGAKI=1");
    // Zeroes every hand amount first, so only the three rows set next carry values.
    execDat("UPDATE EXTERKS SET AO_KISHUZAN=0, AO_KIMATUZAN=0");
    execDat("UPDATE EXTERKS SET AO_KISHUZAN=7, AO_KIMATUZAN=777 WHERE KGROUP='1100' AND SUBREC=1");
    execDat("UPDATE EXTERKS SET AO_KIMATUZAN=4321 WHERE KGROUP='6100' AND SUBREC=2");
    // This group's line would be negated when it comes from the books for an account of class 1; a
    // hand amount skips that rule.
    execDat("UPDATE EXTERKS SET AO_KIMATUZAN=55 WHERE KGROUP='6130' AND SUBREC=1");

    TNougyouKessansyoIO books_io(dm);
    // Mode 1 serves as a reference: it shows which names and amounts the books produce for the
    // same data set.
    ASSERT_EQ(books_io.ReadKessansyo(1), 1);  // any mode but 0 reads the books even when kept by hand
    TNougyouKessansyoIO io(dm);
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    EXPECT_TRUE(messages.shown.empty());
    const TNougyouKessansyoRec& rec = io.Rec;
    EXPECT_EQ(rec.Sisan[1].KishuZan, Yen(7));
    EXPECT_EQ(rec.Sisan[1].KimatuZan, Yen(777));
    EXPECT_EQ(rec.Sisan[1].Name, books_io.Rec.Sisan[1].Name);
    EXPECT_EQ(rec.Soneki[9].Kingaku, Yen(4321)) << "seedlings: expense line 2";
    EXPECT_EQ(rec.Soneki[9].Name, "種苗費");
    EXPECT_NE(books_io.Rec.Soneki[9].Kingaku, Yen(4321));
    EXPECT_EQ(rec.Soneki[34].Kingaku, Yen(55)) << "the hand amount is taken as it stands";
    EXPECT_EQ(rec.Soneki[1].Kingaku, Amount()) << "every line without a hand amount is 0";
    EXPECT_NE(books_io.Rec.Soneki[1].Kingaku, Amount());
    EXPECT_EQ(rec.Soneki[31].Kingaku, Yen(4321));
}

TEST_F(NougyouReader, ADatabaseErrorIsReportedAndTheRecordKeepsWhatWasRead) {
    open(100);
    // Dropping a table read partway through the load makes the reader fail after the header and
    // income rows are already read.
    execDat("DROP TABLE AO_KAJYU");
    TNougyouKessansyoIO io(dm);
    EXPECT_EQ(io.ReadKessansyo(0), 0);
    EXPECT_FALSE(dm.IBTransactionDAT.active()) << "committed although the load failed";
    EXPECT_TRUE(shownContaining("青色申告決算書レコードの取得に失敗しました。"));
    // The reader also writes the failing method into a log file in the context's log directory;
    // the whole file is read to search for it.
    std::ifstream log(std::filesystem::path(context.Env.LogDir) / "ErrFbAccess.txt");
    std::stringstream logText;
    logText << log.rdbuf();
    EXPECT_NE(logText.str().find("Error=TKojinKessansyoIO.SelectNougyou "), std::string::npos)
        << logText.str();
    EXPECT_EQ(io.Rec.ZeirisiSimei2, "税理士　海辺　誠") << "the header read before the failure stays";
    EXPECT_FALSE(io.Rec.Tahata[1].Kubun1.empty()) << "the income rows read before the failure stay";
    EXPECT_TRUE(io.Rec.Sisan[1].Name.empty()) << "the account pass comes after the failed step";
    EXPECT_EQ(io.Rec.NousanKei.Hanbaigaku, Amount()) << "no computed lines after a failure";
}

}  // namespace
}  // namespace karuneo::statements
