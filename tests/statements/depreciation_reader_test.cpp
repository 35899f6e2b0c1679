// The depreciation schedule as the general statement reader builds it from a generated register
// that also holds old assets of long life and a lease, and the reader's failure when one asset of
// the register cannot be computed.
#include <gtest/gtest.h>

#include <string>

#include "admin/books.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/acc_info.h"
#include "statements/depreciation.h"
#include "statements/ippan_io.h"
#include "support/data_module_fixture.h"

namespace karuneo::statements {
namespace {

class DepreciationReader : public data::test::DataModuleTest {
protected:
    void open() {
        admin::GenerateOptions g;
        g.kind = admin::BooksKind::General;
        g.year = 2023;
        g.seed = 21;
        g.journalCount = 200;
        g.edgeCases = true;
        openGenerated(admin::GenerateBooks(g));
    }

    static const TGenkaSyokyakuRec* Find(const TGenkaSyokyakuRecArray& list, const std::string& name) {
        for (const TGenkaSyokyakuRec& rec : list)
            if (rec.Name == name) return &rec;
        return nullptr;
    }
};

TEST_F(DepreciationReader, OldAssetsOfLife60AndALeaseReachTheSchedule) {
    open();
    TIppanKessansyoIO io(dm);
    ASSERT_EQ(io.ReadKessansyo(0), 1) << (messages.shown.empty() ? "" : messages.shown.back().text);
    EXPECT_TRUE(messages.shown.empty());
    // 600,000 over 60 months from April: 9 months.
    const TGenkaSyokyakuRec* lease = Find(io.GenkaList, "リース什器");
    ASSERT_NE(lease, nullptr);
    EXPECT_EQ(lease->FutuSyoukin, Amount::fromYen(90000));
    for (const char* name : {"旧倉庫", "旧事務所棟"}) {
        const TGenkaSyokyakuRec* old = Find(io.GenkaList, name);
        ASSERT_NE(old, nullptr) << name;
        EXPECT_EQ(old->Taiyou, 60) << name;
        EXPECT_GT(old->FutuSyoukin, Amount()) << name;
    }
}

TEST_F(DepreciationReader, AnAssetThatCannotBeComputedFailsTheLoadByNameAndNumber) {
    open();
    execDat("UPDATE KS_SISAN SET TAIYOUYY=0 WHERE MEISYOU='リース什器'");
    int rec = 0;
    {
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement q(dm.IBDatabaseDAT, tr, "SELECT REC FROM KS_SISAN WHERE MEISYOU='リース什器'");
        q.open();
        ASSERT_TRUE(q.fetch());
        rec = q["REC"].asInt();
        tr.commit();
    }
    TIppanKessansyoIO io(dm);
    EXPECT_EQ(io.ReadKessansyo(0), 0);
    ASSERT_FALSE(messages.shown.empty());
    const std::string& text = messages.shown.back().text;
    EXPECT_NE(text.find("青色申告決算書レコードの取得に失敗しました。"), std::string::npos) << text;
    EXPECT_NE(text.find("リース什器"), std::string::npos) << text;
    EXPECT_NE(text.find("REC " + std::to_string(rec)), std::string::npos) << text;
}

}  // namespace
}  // namespace karuneo::statements
