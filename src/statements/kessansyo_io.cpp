#include "statements/kessansyo_io.h"

#include <exception>

#include "data/acc_info.h"
#include "data/data_module.h"
#include "data/error_report.h"
#include "data/messages.h"
#include "db/database_error.h"
#include "db/transaction.h"
#include "engine/balance_calc.h"
#include "engine/session_reads.h"
#include "engine/trial_balance.h"
#include "statements/depreciation.h"

namespace karuneo::statements {
namespace {

constexpr const char* kSelectMessage = "青色申告決算書レコードの取得に失敗しました。";
constexpr const char* kTrialBalanceTitle = "試算表読込";
constexpr const char* kTrialBalanceFailed = "試算表の読込に失敗しました。";

const char* const kExterksSql =
    "SELECT REC,KGROUP,SUBREC,KNAME1,KNAMELOCK,AO_KISHUZAN,AO_KIMATUZAN FROM EXTERKS\n"
    "ORDER BY KGROUP,SUBREC";

// The register columns the calculator works from, in the order the schedule lists the assets.
const char* const kSisanSql =
    "SELECT REC,MEISYOU,SURYO,TEKIYO,GSHOUHOU,SYUTODATE,SYUTOKIN,KISYUMISYOUKIN,KISOKIN,ISINPKISOKIN,\n"
    "TAIYOUYY,SYOURITU,ISINPSYOURITU,JYOBAI,GENSYODATE,SYOUKIKANSTR,SYOUKIKANEND,ISINPSYOUKIKAN,\n"
    "FUTUSYOUKIN,ISINPFUTUSYOUKIN,WARISYOUKIN,SYOUKINKEI,MATUMISYOUKIN,ZANKAHOSYOUGAKU,\n"
    "JIGYOUWARIAI_NEW AS "
    "JIGYOUWARIAI,KAITEISYUTOKUKAGAKU,KAITEISYUTOKUKAGAKU_INPUT,ISINPKAITEISYUTOKUKAGAKU,\n"
    "TEIRITU250,TEIRITU200,TAIYONENSU200,SYUTOKUKAGAKUCHOSEI\n"
    "FROM KS_SISAN\n"
    "ORDER BY KANRI,REC";

// Positions of the register's columns in the result of kSisanSql, looked up once per read
// rather than once per row and column: a large register is read column by column.
struct SisanColumns {
    explicit SisanColumns(const db::Statement& q)
        : REC(q.fieldIndex("REC")),
          MEISYOU(q.fieldIndex("MEISYOU")),
          SURYO(q.fieldIndex("SURYO")),
          TEKIYO(q.fieldIndex("TEKIYO")),
          GSHOUHOU(q.fieldIndex("GSHOUHOU")),
          SYUTODATE(q.fieldIndex("SYUTODATE")),
          SYUTOKIN(q.fieldIndex("SYUTOKIN")),
          KISYUMISYOUKIN(q.fieldIndex("KISYUMISYOUKIN")),
          KISOKIN(q.fieldIndex("KISOKIN")),
          ISINPKISOKIN(q.fieldIndex("ISINPKISOKIN")),
          TAIYOUYY(q.fieldIndex("TAIYOUYY")),
          SYOURITU(q.fieldIndex("SYOURITU")),
          ISINPSYOURITU(q.fieldIndex("ISINPSYOURITU")),
          JYOBAI(q.fieldIndex("JYOBAI")),
          GENSYODATE(q.fieldIndex("GENSYODATE")),
          SYOUKIKANSTR(q.fieldIndex("SYOUKIKANSTR")),
          SYOUKIKANEND(q.fieldIndex("SYOUKIKANEND")),
          ISINPSYOUKIKAN(q.fieldIndex("ISINPSYOUKIKAN")),
          FUTUSYOUKIN(q.fieldIndex("FUTUSYOUKIN")),
          ISINPFUTUSYOUKIN(q.fieldIndex("ISINPFUTUSYOUKIN")),
          WARISYOUKIN(q.fieldIndex("WARISYOUKIN")),
          SYOUKINKEI(q.fieldIndex("SYOUKINKEI")),
          MATUMISYOUKIN(q.fieldIndex("MATUMISYOUKIN")),
          ZANKAHOSYOUGAKU(q.fieldIndex("ZANKAHOSYOUGAKU")),
          JIGYOUWARIAI(q.fieldIndex("JIGYOUWARIAI")),
          KAITEISYUTOKUKAGAKU(q.fieldIndex("KAITEISYUTOKUKAGAKU")),
          KAITEISYUTOKUKAGAKU_INPUT(q.fieldIndex("KAITEISYUTOKUKAGAKU_INPUT")),
          ISINPKAITEISYUTOKUKAGAKU(q.fieldIndex("ISINPKAITEISYUTOKUKAGAKU")),
          TEIRITU250(q.fieldIndex("TEIRITU250")),
          TEIRITU200(q.fieldIndex("TEIRITU200")),
          TAIYONENSU200(q.fieldIndex("TAIYONENSU200")),
          SYUTOKUKAGAKUCHOSEI(q.fieldIndex("SYUTOKUKAGAKUCHOSEI")) {}
    unsigned REC, MEISYOU, SURYO, TEKIYO, GSHOUHOU, SYUTODATE, SYUTOKIN, KISYUMISYOUKIN, KISOKIN,
        ISINPKISOKIN, TAIYOUYY, SYOURITU, ISINPSYOURITU, JYOBAI, GENSYODATE, SYOUKIKANSTR, SYOUKIKANEND,
        ISINPSYOUKIKAN, FUTUSYOUKIN, ISINPFUTUSYOUKIN, WARISYOUKIN, SYOUKINKEI, MATUMISYOUKIN,
        ZANKAHOSYOUGAKU, JIGYOUWARIAI, KAITEISYUTOKUKAGAKU, KAITEISYUTOKUKAGAKU_INPUT,
        ISINPKAITEISYUTOKUKAGAKU, TEIRITU250, TEIRITU200, TAIYONENSU200, SYUTOKUKAGAKUCHOSEI;
};

TGenkaSisanRow SisanRow(const db::Statement& q, const SisanColumns& c) {
    TGenkaSisanRow r;
    r.REC = q.field(c.REC).asInt();
    r.MEISYOU = q.field(c.MEISYOU).asString();
    r.SURYO = q.field(c.SURYO).asAmount();
    r.TEKIYO = q.field(c.TEKIYO).asString();
    r.GSHOUHOU = q.field(c.GSHOUHOU).asInt();
    r.SYUTODATE = q.field(c.SYUTODATE).asDate();
    r.SYUTOKIN = q.field(c.SYUTOKIN).asAmount();
    r.KISYUMISYOUKIN = q.field(c.KISYUMISYOUKIN).asAmount();
    r.KISOKIN = q.field(c.KISOKIN).asAmount();
    r.ISINPKISOKIN = q.field(c.ISINPKISOKIN).asInt();
    r.TAIYOUYY = q.field(c.TAIYOUYY).asInt();
    r.SYOURITU = q.field(c.SYOURITU).asDouble();
    r.ISINPSYOURITU = q.field(c.ISINPSYOURITU).asInt();
    r.JYOBAI = q.field(c.JYOBAI).asInt();
    r.GENSYODATE = q.field(c.GENSYODATE).asDate();
    r.SYOUKIKANSTR = q.field(c.SYOUKIKANSTR).asInt();
    r.SYOUKIKANEND = q.field(c.SYOUKIKANEND).asInt();
    r.ISINPSYOUKIKAN = q.field(c.ISINPSYOUKIKAN).asInt();
    r.FUTUSYOUKIN = q.field(c.FUTUSYOUKIN).asAmount();
    r.ISINPFUTUSYOUKIN = q.field(c.ISINPFUTUSYOUKIN).asInt();
    r.WARISYOUKIN = q.field(c.WARISYOUKIN).asAmount();
    r.SYOUKINKEI = q.field(c.SYOUKINKEI).asAmount();
    r.MATUMISYOUKIN = q.field(c.MATUMISYOUKIN).asAmount();
    r.ZANKAHOSYOUGAKU = q.field(c.ZANKAHOSYOUGAKU).asAmount();
    r.JIGYOUWARIAI = q.field(c.JIGYOUWARIAI).asDouble();
    r.KAITEISYUTOKUKAGAKU = q.field(c.KAITEISYUTOKUKAGAKU).asAmount();
    r.KAITEISYUTOKUKAGAKU_INPUT = q.field(c.KAITEISYUTOKUKAGAKU_INPUT).asAmount();
    r.ISINPKAITEISYUTOKUKAGAKU = q.field(c.ISINPKAITEISYUTOKUKAGAKU).asInt();
    r.TEIRITU250 = q.field(c.TEIRITU250).asInt();
    r.TEIRITU200 = q.field(c.TEIRITU200).asInt();
    r.TAIYONENSU200 = q.field(c.TAIYONENSU200).asInt();
    r.SYUTOKUKAGAKUCHOSEI = q.field(c.SYUTOKUKAGAKUCHOSEI).asAmount();
    return r;
}

}  // namespace

// --- TKojinKessansyoIO ----------------------------------------------------------------------------

TKojinKessansyoIO::TKojinKessansyoIO(data::TDM& dm)
    : Query(dm.IBDatabaseDAT, dm.IBTransactionDAT), dm_(dm), tr_(&dm.IBTransactionDAT) {
    // The business division only serves the business-type layout, which individuals' data never
    // uses; the branch that would set it is not chosen here, so it stays 0.
    JigyoKbn = 0;
    ZeiKubun = dm.AccInf.TAXDEFUH;
    BalanceCount = 500;
}

void TKojinKessansyoIO::SetTransaction(db::Transaction& tr) {
    tr_ = &tr;
    Query = db::Statement(dm_.IBDatabaseDAT, tr);
}

void TKojinKessansyoIO::PrepareQuery(const std::string& sql) {
    Query.setSql(sql);
    Query.prepare();
}

void TKojinKessansyoIO::OpenQuery(const std::string& sql) {
    PrepareQuery(sql);
    Query.open();
}

void TKojinKessansyoIO::CloseQuery() {
    if (Query.isOpen()) Query.close();
}

const data::TACCINF& TKojinKessansyoIO::AccInfo() const { return dm_.AccInf; }

std::string TKojinKessansyoIO::KyuyoSql(int senjyu) {
    return "SELECT REC,NUMBER,SENJYU,SIMEI,TUZUKIGARA,NENREI,TUKISUU,KYUUYO,SHOUYO,GOUKEI,GENSEN FROM "
           "AO_KYUUYO\n"
           "WHERE SENJYU=" +
           std::to_string(senjyu) + "\nORDER BY NUMBER";
}

const char* const TKojinKessansyoIO::kRisiSql =
    "SELECT REC,SIHARAISAKI1,SIHARAISAKI2,KIMATU,RISI,KEIHI FROM AO_RISI\n"
    "ORDER BY REC";
const char* const TKojinKessansyoIO::kTidaiSql =
    "SELECT REC,SIHARAISAKI1,SIHARAISAKI2,BUKKEN1,BUKKEN2,KENRI,KOUSIN,TINRYOU,KEIHI FROM AO_TIDAI\n"
    "ORDER BY REC";
const char* const TKojinKessansyoIO::kHoushuSql =
    "SELECT REC,SIHARAISAKI1,SIHARAISAKI2,HOUSHU,KEIHI,GENSEN FROM AO_HOUSHU\n"
    "ORDER BY REC";
const char* const TKojinKessansyoIO::kNoteSql =
    "SELECT REC,NOTE FROM AO_NOTE\n"
    "ORDER BY REC";

namespace {

// The columns an employee row and a family-employee row share.
template <typename Row>
void FillPay(const db::Statement& q, Row& r) {
    r.Simei = q["SIMEI"].asString();
    r.Nenrei = q["NENREI"].asInt();
    r.Tukisuu = q["TUKISUU"].asInt();
    r.Kyuuyo = q["KYUUYO"].asAmount();
    r.Shouyo = q["SHOUYO"].asAmount();
    r.Goukei = q["GOUKEI"].asAmount();
    r.Gensen = q["GENSEN"].asAmount();
}

}  // namespace

void TKojinKessansyoIO::FillKyuyo(const db::Statement& q, TKyuyoChinginRec& r) { FillPay(q, r); }

void TKojinKessansyoIO::FillSenjyu(const db::Statement& q, TSenjyusyaKyuyoRec& r) {
    FillPay(q, r);
    r.Tuzukigara = q["TUZUKIGARA"].asString();
}

void TKojinKessansyoIO::FillRisi(const db::Statement& q, TRisiWaribikiRec& r) {
    r.Siharaisaki1 = q["SIHARAISAKI1"].asString();
    r.Siharaisaki2 = q["SIHARAISAKI2"].asString();
    r.KimatuZan = q["KIMATU"].asAmount();
    r.Risi = q["RISI"].asAmount();
    r.Keihi = q["KEIHI"].asAmount();
}

void TKojinKessansyoIO::FillTidai(const db::Statement& q, TJidaiYachinRec& r) {
    r.Siharaisaki1 = q["SIHARAISAKI1"].asString();
    r.Siharaisaki2 = q["SIHARAISAKI2"].asString();
    r.Bukken1 = q["BUKKEN1"].asString();
    r.Bukken2 = q["BUKKEN2"].asString();
    r.Kenri = q["KENRI"].asAmount();
    r.Kousin = q["KOUSIN"].asAmount();
    r.Tinryou = q["TINRYOU"].asAmount();
    r.Keihi = q["KEIHI"].asAmount();
}

void TKojinKessansyoIO::FillHoushu(const db::Statement& q, TZeirisiHousyuuRec& r) {
    r.Siharaisaki1 = q["SIHARAISAKI1"].asString();
    r.Siharaisaki2 = q["SIHARAISAKI2"].asString();
    r.Houshu = q["HOUSHU"].asAmount();
    r.Keihi = q["KEIHI"].asAmount();
    r.Gensen = q["GENSEN"].asAmount();
}

const char* const TKojinKessansyoIO::kSinkokuSql =
    "SELECT REC,TEGAKI,ZEIRISI_ADD1,ZEIRISI_ADD2,ZEIRISI_SIMEI1,ZEIRISI_SIMEI2,ZEIRISI_TEL,\n"
    "GYOUSHUKUBUN,KURIIRE1,KURIIRE2,KURIIRE3,KURIIRE4,KURIIRE5,HASUU,\n"
    "KOUJOKUBUN,KOUJO6,KOUJO7,KOUJO8,KOUJO9,\n"
    "HIZUKE,KISHU,KIMATU,YOUSI,COLOR,WAKU,FUSAIRISI\n"
    "FROM AO_SINKOKU\n"
    "ORDER BY REC";

TKojinKessansyoIO::TSinkokuRow TKojinKessansyoIO::ReadSinkoku(const char* sql, TKessansyoHeader& header) {
    TSinkokuRow row;
    OpenQuery(sql);
    while (Query.fetch()) {
        header.Tegaki = row.Tegaki = Query["TEGAKI"].asInt();
        header.ZeirisiAdd1 = Query["ZEIRISI_ADD1"].asString();
        header.ZeirisiAdd2 = Query["ZEIRISI_ADD2"].asString();
        header.ZeirisiSimei1 = Query["ZEIRISI_SIMEI1"].asString();
        header.ZeirisiSimei2 = Query["ZEIRISI_SIMEI2"].asString();
        header.ZeirisiTel = Query["ZEIRISI_TEL"].asString();
        row.GyoushuKubun = Query["GYOUSHUKUBUN"].asInt();
        row.Hasuu = Query["HASUU"].asInt();
        row.KoujoKubun = Query["KOUJOKUBUN"].asInt();
        row.Kuriire1 = Query["KURIIRE1"].asAmount();
        row.Kuriire2 = Query["KURIIRE2"].asAmount();
        row.Kuriire3 = Query["KURIIRE3"].asAmount();
        row.Kuriire4 = Query["KURIIRE4"].asAmount();
        row.Kuriire5 = Query["KURIIRE5"].asAmount();
        row.Koujo6 = Query["KOUJO6"].asAmount();
        row.Fusairisi = Query["FUSAIRISI"].asAmount();
        header.HizukeUmu = 0;
        header.Hizuke = CurrentDateTime();
        const Date hizuke = Query["HIZUKE"].asDate();
        if (hizuke > 0) {
            header.HizukeUmu = 1;
            header.Hizuke = hizuke;
        }
    }
    return row;
}

void TKojinKessansyoIO::ReadPeriod(TKessansyoHeader& header, int minimumSwitch) const {
    const data::TACCINF& acc = dm_.AccInf;
    header.Kishu = acc.KISHU;
    header.Kimatu = acc.KIMATU;
    if (acc.PrintKikanUse >= minimumSwitch) {
        header.Kishu = acc.PrintKikanStart;
        header.Kimatu = acc.PrintKikanEnd;
    }
}

std::vector<TExterksRow> TKojinKessansyoIO::ReadExterksRows() {
    std::vector<TExterksRow> rows;
    OpenQuery(kExterksSql);
    while (Query.fetch()) {
        TExterksRow row;
        row.Rec = Query["REC"].asInt();
        row.KGroup = Query["KGROUP"].asString();
        row.SubRec = Query["SUBREC"].asInt();
        row.KishuZan = Query["AO_KISHUZAN"].asAmount();
        row.KimatuZan = Query["AO_KIMATUZAN"].asAmount();
        rows.push_back(std::move(row));
    }
    return rows;
}

TGenkaSchedule TKojinKessansyoIO::ReadGenkaRows(TGenkaSyokyakuRec* genka, int room) {
    const data::TACCINF& acc = dm_.AccInf;
    TGenkaSettings settings;
    settings.Kishu = acc.KISHU;
    settings.Kimatu = acc.KIMATU;
    settings.Hasuu = acc.SDAI_HASUU1;
    // The lump-sum switch is taken from the second depreciation setting column.
    settings.Ikkatsu = acc.SDAI_HASUU2;
    const TGenkaSyokyakuSisanCalc calc(settings);
    // The register is never held: each asset becomes its schedule row as it is fetched, and the
    // lists are built once and moved, not copied.
    TGenkaScheduleBuilder builder(calc);
    OpenQuery(kSisanSql);
    const SisanColumns columns(Query);
    while (Query.fetch()) builder.Add(SisanRow(Query, columns));
    TGenkaSchedule schedule = builder.Finish(genka, room);
    GenkaList = std::move(schedule.GenkaList);
    SyougakuList = std::move(schedule.SyougakuList);
    return schedule;
}

int TKojinKessansyoIO::RunSelect(const char* tag, const std::function<void()>& body) {
    bool started = false;
    auto commitIfStarted = [&] {
        if (!started || !tr_->active()) return;
        try {
            tr_->commit();
        } catch (const db::EDatabaseError& e) {
            data::ShowFbError(dm_, e, tag, kSelectMessage);
        }
    };
    failureDetail_.clear();
    try {
        if (!tr_->active()) {
            tr_->start();
            started = true;
        }
        body();
        CloseQuery();
        if (started) {
            started = false;
            tr_->commit();
        }
    } catch (const db::EDatabaseError& e) {
        failureDetail_ = e.what();
        CloseQuery();
        data::ShowFbError(dm_, e, tag, kSelectMessage);
        commitIfStarted();
        return 0;
    } catch (const std::exception& e) {
        failureDetail_ = e.what();
        CloseQuery();
        data::ShowErrorDetail(dm_, kSelectMessage, e.what(), data::DialogType::Error);
        commitIfStarted();
        return 0;
    }
    return 1;
}

bool TKojinKessansyoIO::MakeBalance() {
    SortList.clear();
    BalanceList.clear();
    SortList.resize(static_cast<std::size_t>(BalanceCount));
    BalanceList.resize(static_cast<std::size_t>(BalanceCount));
    const int last = BalanceCount - 1;
    failureDetail_.clear();
    try {
        engine::LoadKessanBalance(dm_, BalanceList, last, SortList, 0, JigyoKbn, ZeiKubun, 1, last,
                                  engine::LoadSettingsOf(dm_));
    } catch (const db::EDatabaseError& e) {
        // The load's own report: the codes, then the details into FB_ERROR.
        if (e.gdsCode() != 0) {
            data::ShowDbErrorReport(dm_, e, kTrialBalanceTitle);
        } else {
            data::ShowMessageLines(dm_, std::string(kTrialBalanceTitle) + "," + e.what(),
                                   data::DialogType::Error);
        }
        failureDetail_ = kTrialBalanceFailed;
        return false;
    }
    // The statement names no profit totals; the whole year is always a valid range.
    const std::string notice = engine::pcBalanceSheet_Calcu(BalanceList, last, 0, engine::kKindGiven, 1, 16,
                                                            engine::CalcSettingsOf(dm_), nullptr);
    if (!notice.empty()) dm_.Messages().error(notice);
    return true;
}

}  // namespace karuneo::statements
