// The real-estate statement reader over a generated data set: the property list and its split,
// the separate-sheet case, the period switch, a statement kept by hand and the failure path.
#include "statements/fudosan_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/books.h"
#include "admin/books_kind.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/text.h"
#include "data/acc_info.h"
#include "support/data_module_fixture.h"

namespace karuneo::statements {
namespace {

Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

class FudosanReader : public data::test::DataModuleTest {
protected:
    void open(int journalCount = 300) {
        books = admin::GenerateBooks(admin::BooksKind::RealEstate, 2023, 31, journalCount);
        openGenerated(books);
    }

    // Replaces the property table by `count` rows numbered in reverse insertion order, so that the
    // reader's NUMBER order differs from the key order.
    void properties(int count) {
        execDat("DELETE FROM AO_FUDOUSAN");
        for (int i = 1; i <= count; ++i) {
            const int number = count + 1 - i;
            execDat(
                "INSERT INTO AO_FUDOUSAN (REC, NUMBER, KUBUN, YOUTO, SHOZAITI, TINSYAKU, KAISI_YY, KAISI_MM, "
                "SHUURYOU_YY, SHUURYOU_MM, MENSEKI, GETUGAKU, NENGAKU, REIKIN, SIKIKIN) VALUES (" +
                std::to_string(i) + ", " + std::to_string(number) + ", '貸家', '住宅', '所在地" +
                std::to_string(number) + "', '賃借人', 30, 4, 34, 3, 45.5, 100000, " +
                std::to_string(number * 1000) + ", 7, 200000)");
        }
    }

    admin::Books books;
};

TEST_F(FudosanReader, GeneratedBooksGiveABalancedStatementAndTheWholePropertyList) {
    open();
    TFudosanKessansyoIO io(dm);
    ASSERT_EQ(io.ReadKessansyo(0), 1) << (messages.shown.empty() ? "" : messages.shown.back().text);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(dm.IBTransactionDAT.active()) << "the reader commits what it started";
    const TFudosanKessansyoRec& rec = io.Rec;

    // The list holds every row in NUMBER order with location and tenant split at 22 and 24 bytes.
    struct Row {
        std::string shozaiti, tinsyaku;
    };
    std::vector<Row> rows;
    Amount nengaku;
    {
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement q(dm.IBDatabaseDAT, tr,
                        "SELECT SHOZAITI, TINSYAKU, NENGAKU FROM AO_FUDOUSAN ORDER BY NUMBER");
        q.open();
        while (q.fetch()) {
            rows.push_back({q["SHOZAITI"].asString(), q["TINSYAKU"].asString()});
            nengaku += q["NENGAKU"].asAmount();
        }
        tr.commit();
    }
    ASSERT_GE(rows.size(), 2u);
    ASSERT_LE(rows.size(), 15u);
    ASSERT_EQ(io.FudosanList.size(), rows.size());
    EXPECT_EQ(rec.FudosanBessi, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TFudosanSyotokuRec& p = io.FudosanList[i];
        EXPECT_EQ(p.Shozaiti1 + p.Shozaiti2,
                  rows[i].shozaiti.substr(0, p.Shozaiti1.size() + p.Shozaiti2.size()));
        EXPECT_LE(Cp932ByteLength(p.Shozaiti1), 22u);
        EXPECT_LE(Cp932ByteLength(p.Tinsyaku1), 24u);
        EXPECT_EQ(rec.Fudosan[static_cast<int>(i) + 1].Shozaiti1, p.Shozaiti1);
        EXPECT_NE(p.KaisiNen, 0);
    }
    EXPECT_EQ(rec.Fudosan[16].Nengaku, nengaku);

    // The account pass and the computed lines.
    EXPECT_FALSE(rec.Soneki[1].Name.empty());
    EXPECT_GT(rec.Soneki[1].Kingaku, Amount());
    EXPECT_EQ(rec.Soneki[4].Kingaku, rec.Soneki[1].Kingaku + rec.Soneki[2].Kingaku + rec.Soneki[3].Kingaku);
    EXPECT_EQ(rec.Soneki[21].Kingaku, rec.Soneki[19].Kingaku - rec.Soneki[20].Kingaku);
    EXPECT_EQ(rec.Soneki[23].Kingaku, rec.Soneki[21].Kingaku - rec.Soneki[22].Kingaku);
    EXPECT_EQ(rec.Fusai[24].KimatuZan, rec.Soneki[21].Kingaku);
    EXPECT_EQ(rec.Sisan[25].KimatuZan, rec.Fusai[25].KimatuZan) << "balanced books";
    EXPECT_NE(rec.Sisan[1].Rec, 0) << "statement item numbers are stored";

    // The statement tables.
    EXPECT_EQ(rec.ZeirisiSimei2, "税理士　海辺　誠");
    EXPECT_EQ(rec.Note[1], "借入金利子のうち土地取得に係る部分を区分しています。");
    EXPECT_FALSE(rec.Kyuyo[1].Simei.empty());
    EXPECT_EQ(rec.Kyuyo[3].Goukei, rec.Kyuyo[1].Goukei + rec.Kyuyo[2].Goukei);
    EXPECT_FALSE(rec.Senjyu[1].Simei.empty());
    EXPECT_FALSE(rec.Risi[1].Siharaisaki2.empty());
    EXPECT_FALSE(rec.Genka[1].Name.empty());
}

TEST_F(FudosanReader, SixteenPropertiesGoToASeparateSheetAndStayInTheList) {
    open();
    properties(16);
    execDat(
        "UPDATE AO_FUDOUSAN SET SHOZAITI='123456789012345678901東京都港区', "
        "TINSYAKU='12345678901234567890123港区　山田' WHERE NUMBER=1");
    TFudosanKessansyoIO io(dm);
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    EXPECT_EQ(io.Rec.FudosanBessi, 1);
    EXPECT_EQ(io.Rec.Fudosan[1].Shozaiti1, "別紙参照");
    EXPECT_TRUE(io.Rec.Fudosan[2].Shozaiti1.empty()) << "no property rows beside the reference";
    ASSERT_EQ(io.FudosanList.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(io.FudosanList[static_cast<std::size_t>(i)].Number, i + 1);
    // The cut at 22 (and 24) bytes would split a double-byte character: it moves to the next line.
    const TFudosanSyotokuRec& first = io.FudosanList[0];
    EXPECT_EQ(first.Shozaiti1, "123456789012345678901");
    EXPECT_EQ(first.Shozaiti2, "東京都港区");
    EXPECT_EQ(first.Tinsyaku1, "12345678901234567890123");
    EXPECT_EQ(first.Tinsyaku2, "港区　山田");
    const TFudosanSyotokuRec& last = io.FudosanList[15];
    EXPECT_EQ(last.Shozaiti1, "所在地16");
    EXPECT_EQ(last.KaisiNen, 30);
    EXPECT_EQ(last.SyuuryouTuki, 3);
    EXPECT_EQ(last.Menseki, Amount::fromRaw(455000));
    EXPECT_EQ(last.Nengaku, Yen(16000));
    // Totals over all 16: Σ 1000·n = 136 000; 16 × 7 and 16 × 200 000.
    EXPECT_EQ(io.Rec.Fudosan[16].Nengaku, Yen(136000));
    EXPECT_EQ(io.Rec.Fudosan[16].Reikin, Yen(112));
    EXPECT_EQ(io.Rec.Fudosan[16].Sikikin, Yen(3200000));
}

TEST_F(FudosanReader, PrintPeriodOnlyAboveOne) {
    open();
    dm.AccInf.PrintKikanStart = EncodeDateOrZero(2023, 4, 1);
    dm.AccInf.PrintKikanEnd = EncodeDateOrZero(2023, 9, 30);
    struct Case {
        int use;
        Date kishu, kimatu;
    };
    const Case cases[] = {
        {0, EncodeDateOrZero(2023, 1, 1), EncodeDateOrZero(2023, 12, 31)},
        {1, EncodeDateOrZero(2023, 1, 1), EncodeDateOrZero(2023, 12, 31)},
        {2, EncodeDateOrZero(2023, 4, 1), EncodeDateOrZero(2023, 9, 30)},
    };
    for (const Case& c : cases) {
        dm.AccInf.PrintKikanUse = c.use;
        TFudosanKessansyoIO io(dm);
        ASSERT_EQ(io.ReadKessansyo(0), 1);
        EXPECT_EQ(io.Rec.Kishu, c.kishu) << "switch " << c.use;
        EXPECT_EQ(io.Rec.Kimatu, c.kimatu) << "switch " << c.use;
    }
}

TEST_F(FudosanReader, ManualStatementTakesIncomeAndBalancesFromTheItemTable) {
    open();
    execDat("UPDATE AO_SINKOKU SET TEGAKI=1, FUSAIRISI=12345");
    execDat("UPDATE EXTERKS SET AO_KISHUZAN=0, AO_KIMATUZAN=0");
    execDat("UPDATE EXTERKS SET AO_KIMATUZAN=2000000 WHERE KGROUP='4100' AND SUBREC=1");
    execDat("UPDATE EXTERKS SET AO_KIMATUZAN=3000000 WHERE KGROUP='6100' AND SUBREC=1");
    execDat("UPDATE EXTERKS SET AO_KISHUZAN=5, AO_KIMATUZAN=55 WHERE KGROUP='1100' AND SUBREC=1");

    TFudosanKessansyoIO books_io(dm);
    ASSERT_EQ(books_io.ReadKessansyo(1), 1);  // another mode reads the books even when kept by hand
    TFudosanKessansyoIO io(dm);
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    const TFudosanKessansyoRec& rec = io.Rec;
    EXPECT_EQ(rec.Soneki[1].Kingaku, Yen(2000000));
    EXPECT_EQ(rec.Soneki[1].Name, books_io.Rec.Soneki[1].Name);
    EXPECT_NE(books_io.Rec.Soneki[1].Kingaku, Yen(2000000));
    EXPECT_EQ(rec.Soneki[5].Kingaku, Yen(3000000));
    EXPECT_EQ(rec.Sisan[1].KishuZan, Yen(5));
    EXPECT_EQ(rec.Sisan[1].KimatuZan, Yen(55));
    // Every other income and expense line is 0 now: a loss of 1 000 000 less family wages, so
    // there is no deduction and the land-interest figure is kept.
    EXPECT_LT(rec.Soneki[21].Kingaku, Amount());
    EXPECT_EQ(rec.Soneki[22].Kingaku, Amount());
    EXPECT_EQ(rec.Fusairisi, Yen(12345));
    EXPECT_EQ(books_io.Rec.Fusairisi, Amount()) << "a profit clears it";
}

TEST_F(FudosanReader, ADatabaseErrorIsReportedAndGivesZero) {
    open();
    execDat("DROP TABLE AO_FUDOUSAN");
    TFudosanKessansyoIO io(dm);
    EXPECT_EQ(io.ReadKessansyo(0), 0);
    EXPECT_FALSE(dm.IBTransactionDAT.active()) << "committed although the load failed";
    EXPECT_TRUE(shownContaining("青色申告決算書レコードの取得に失敗しました。"));
    EXPECT_EQ(io.Rec.ZeirisiSimei2, "税理士　海辺　誠") << "the header read before the failure stays";
    EXPECT_TRUE(io.Rec.Soneki[1].Name.empty()) << "the account pass comes after the failed step";
    EXPECT_EQ(io.Rec.Sisan[25].KimatuZan, Amount()) << "no computed lines after a failure";
}

}  // namespace
}  // namespace karuneo::statements
