#include "statements/nougyou_io.h"

#include "data/acc_info.h"
#include "data/data_module.h"
#include "engine/tax.h"
#include "statements/nougyou_placement.h"

namespace karuneo::statements {
namespace {

constexpr const char* kSelectNougyouTag = "TKojinKessansyoIO.SelectNougyou";

const char* const kSyunyuSql =
    "SELECT REC,ITEM,KUBUN1,KUBUN2,MENSEKI,SYUUKAKURYO,KISHU_SURYO,KISHU_KINGAKU,HANBAIGAKU,KAJISYOHIGAKU,\n"
    "KIMATU_SURYO,KIMATU_KINGAKU FROM AO_SYUNYU\n"
    "WHERE ITEM=:ITEM";
const char* const kZassyuSql =
    "SELECT REC,KUBUN,KINGAKU FROM AO_SYUNYU_ZASHUU\n"
    "ORDER BY REC";
const char* const kIgaiSql =
    "SELECT REC,ITEM,KUBUN,KISHU_SURYO,KISHU_TANI,KISHU_KINGAKU,KIMATU_SURYO,KIMATU_TANI,KIMATU_KINGAKU FROM "
    "AO_NOUSANBUTUIGAI\n"
    "WHERE ITEM=:ITEM";
const char* const kYatoininSql =
    "SELECT REC,SIMEI,NISUU,SIKYU_GENKIN,SIKYU_GENBUTU,SIKYU_GOKEI,GENSENZEIGAKU FROM AO_YATOININHI";
const char* const kKajyuSql =
    "SELECT REC,MEISHOU1,MEISHOU2,SYUTOKUHIZUKE_YY,SYUTOKUHIZUKE_MM,SYUTOKUHIZUKE_DD,ZENNENKURIKOSIGAKU,"
    "IKUSEI_SYUBYOUHI,\n"
    "IKUSEI_HIRYOUHI,IKUSEI_SYOKEI,IKUSEI_SYUNYUGAKU,IKUSEI_KASANGAKU,SYUTOKUGAKU,YOKUNENKURIKOSIGAKU FROM "
    "AO_KAJYU";
const char* const kKajyuKeisanSql = "SELECT REC,KEISANHOUHOU FROM AO_KAJYU_KEISAN";
const char* const kTinsyakuSql =
    "SELECT REC,JYUSHO1,JYUSHO2,KOSAKURYO,MENSEKI,SHIHARAIGAKU FROM AO_TIDAI_CHINSHAKU";

void FillSyunyu(const db::Statement& q, TSyunyuKingakuRec& r) {
    r.Kubun1 = q["KUBUN1"].asString();
    r.Kubun2 = q["KUBUN2"].asString();
    r.Menseki = q["MENSEKI"].asAmount();
    r.Syuukakuryo = q["SYUUKAKURYO"].asAmount();
    r.KishuSuryo = q["KISHU_SURYO"].asAmount();
    r.KishuKingaku = q["KISHU_KINGAKU"].asAmount();
    r.Hanbaigaku = q["HANBAIGAKU"].asAmount();
    r.Kajisyohigaku = q["KAJISYOHIGAKU"].asAmount();
    r.KimatuSuryo = q["KIMATU_SURYO"].asAmount();
    r.KimatuKingaku = q["KIMATU_KINGAKU"].asAmount();
}

void FillIgai(const db::Statement& q, TNousanIgaiTanaorosiRec& r) {
    r.Kubun = q["KUBUN"].asString();
    r.KishuSuryo = q["KISHU_SURYO"].asAmount();
    r.KishuTani = q["KISHU_TANI"].asString();
    r.KishuKingaku = q["KISHU_KINGAKU"].asAmount();
    r.KimatuSuryo = q["KIMATU_SURYO"].asAmount();
    r.KimatuTani = q["KIMATU_TANI"].asString();
    r.KimatuKingaku = q["KIMATU_KINGAKU"].asAmount();
}

void FillYatoinin(const db::Statement& q, TYatoininhiRec& r) {
    r.SimeiJusho = q["SIMEI"].asString();
    r.Nissuu = q["NISUU"].asInt();
    r.Genkin = q["SIKYU_GENKIN"].asAmount();
    r.Genbutu = q["SIKYU_GENBUTU"].asAmount();
    r.Goukei = q["SIKYU_GOKEI"].asAmount();
    r.Gensen = q["GENSENZEIGAKU"].asAmount();
}

void FillKajyu(const db::Statement& q, TKajyuGyubaIkuseiRec& r) {
    r.Meishou1 = q["MEISHOU1"].asString();
    r.Meishou2 = q["MEISHOU2"].asString();
    r.SyutokuNen = q["SYUTOKUHIZUKE_YY"].asString();
    r.SyutokuTuki = q["SYUTOKUHIZUKE_MM"].asString();
    r.SyutokuHi = q["SYUTOKUHIZUKE_DD"].asString();
    r.Kurikosigaku = q["ZENNENKURIKOSIGAKU"].asAmount();
    r.Syubyouhi = q["IKUSEI_SYUBYOUHI"].asAmount();
    r.Hiryouhi = q["IKUSEI_HIRYOUHI"].asAmount();
    r.Syokei = q["IKUSEI_SYOKEI"].asAmount();
    r.Syunyugaku = q["IKUSEI_SYUNYUGAKU"].asAmount();
    r.Kasangaku = q["IKUSEI_KASANGAKU"].asAmount();
    r.Syutokugaku = q["SYUTOKUGAKU"].asAmount();
    r.YokunenKurikosigaku = q["YOKUNENKURIKOSIGAKU"].asAmount();
}

void FillTinsyaku(const db::Statement& q, TJidaiChinsyakuRec& r) {
    r.Jusho1 = q["JYUSHO1"].asString();
    r.Jusho2 = q["JYUSHO2"].asString();
    r.Kosakuryo = q["KOSAKURYO"].asString();
    r.Menseki = q["MENSEKI"].asAmount();
    r.Siharaigaku = q["SHIHARAIGAKU"].asAmount();
}

}  // namespace

TNougyouKessansyoIO::TNougyouKessansyoIO(data::TDM& dm) : TKojinKessansyoIO(dm) {
    ClearKessansyo(Rec, dm_.AccInf);
}

int TNougyouKessansyoIO::ReadKessansyo(int mode) {
    if (!ResetAndMakeBalance(Rec)) return 0;
    return SelectNougyou(mode);
}

void TNougyouKessansyoIO::ReadHeader() {
    const TSinkokuRow row = ReadSinkoku(kSinkokuSql, Rec);
    TakeReserveAndDeduction(row, Rec);
    // The table has no column of its own for the beef-cattle amount; it shares FUSAIRISI.
    Rec.NikuyouGyuu = row.Fusairisi;
}

void TNougyouKessansyoIO::ReadSyunyu() {
    // One prepared statement serves every item; each item fills its rows from row 1 in read order.
    PrepareQuery(kSyunyuSql);
    ReadItemRows("TAHATA", Rec.Tahata, FillSyunyu);
    ReadItemRows("KAJYU", Rec.Kajyu, FillSyunyu);
    ReadItemRows("TOKUSYU", Rec.Tokusyu, FillSyunyu);
    RowTable<TSyunyuKingakuRec, 1> kei;
    ReadItemRows("NOUSANKEI", kei,
                 [](const db::Statement& q, TSyunyuKingakuRec& r) { r.Menseki = q["MENSEKI"].asAmount(); });
    Rec.NousanKei.Menseki = kei[1].Menseki;
    ReadItemRows("TIKUSAN", Rec.Tikusan, FillSyunyu);
}

void TNougyouKessansyoIO::ReadZassyu() {
    OpenQuery(kZassyuSql);
    FetchInReadOrder(Rec.Zassyu, [](const db::Statement& q, TSyunyuKingakuZassyuRec& r) {
        r.Kubun = q["KUBUN"].asString();
        r.Kingaku = engine::RoundYen(engine::kRoundHalfAway, q["KINGAKU"].asAmount());
    });
    Query.close();
}

void TNougyouKessansyoIO::ReadIgai() {
    PrepareQuery(kIgaiSql);
    ReadItemRows("MISYUKAKU", Rec.Misyukaku, FillIgai);
    ReadItemRows("HANBAI", Rec.Hanbai, FillIgai);
    ReadItemRows("SYUBYOU", Rec.Syubyou, FillIgai);
    ReadItemRows("SONOTA", Rec.Sonota, FillIgai);
}

void TNougyouKessansyoIO::ReadGenka() { ReadGenkaRows(Rec, nougyou::kGenkaRoom); }

void TNougyouKessansyoIO::ReadKajyu() {
    ReadNumberedRows(kKajyuSql, "REC", Rec.Kajyugyuba, FillKajyu);
    ReadNumberedRows(kKajyuKeisanSql, "REC", Rec.KeisanHouhou,
                     [](const db::Statement& q, std::string& line) { line = q["KEISANHOUHOU"].asString(); });
}

int TNougyouKessansyoIO::SelectNougyou(int mode) {
    const int result = RunSelect(kSelectNougyouTag, [&] {
        ReadHeader();
        ReadPeriod(Rec, 2);
        ReadSyunyu();
        ReadZassyu();
        ReadIgai();
        ReadNumberedRows(kYatoininSql, "REC", Rec.Yatoinin, FillYatoinin);
        ReadSenjyu(Rec.Senjyu);
        ReadGenka();
        ReadKajyu();
        ReadNumberedRows(kTinsyakuSql, "REC", Rec.Tinsyaku, FillTinsyaku);
        ReadRisi(Rec.Risi);
        ReadHoushu(Rec.Zeirisi);
        ReadNote(Rec.Note);
        PlaceNougyouBalances(Rec, BalanceList, SortList, BalanceCount);
        ClearYearEndOnlyOpenings(Rec);
        const bool manual = Rec.Tegaki == 1 && mode == 0;
        for (const TExterksRow& row : ReadExterksRows()) ApplyNougyouExterks(Rec, row, manual);
    });
    if (result == 0) return 0;
    CalcNougyou();
    return 1;
}

void TNougyouKessansyoIO::CalcNougyou() { statements::CalcNougyou(Rec, GenkaList, SyougakuList); }

}  // namespace karuneo::statements
