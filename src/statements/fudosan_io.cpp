#include "statements/fudosan_io.h"

#include "data/acc_info.h"
#include "data/data_module.h"
#include "statements/fudosan_placement.h"

namespace karuneo::statements {
namespace {

constexpr const char* kSelectFudosanTag = "TKojinKessansyoIO.SelectFudosan";

const char* const kFudosanCountSql = "SELECT COUNT(REC) AS RECCNT FROM AO_FUDOUSAN";
const char* const kFudosanSql =
    "SELECT "
    "REC,NUMBER,KUBUN,YOUTO,SHOZAITI,TINSYAKU,KAISI_YY,KAISI_MM,SHUURYOU_YY,SHUURYOU_MM,MENSEKI,GETUGAKU,"
    "NENGAKU,REIKIN,KENRIKIN,KOUSINRYOU,MEIGIRYOU,SIKIKIN\n"
    "FROM AO_FUDOUSAN\n"
    "ORDER BY NUMBER";

}  // namespace

TFudosanKessansyoIO::TFudosanKessansyoIO(data::TDM& dm) : TKojinKessansyoIO(dm) {
    ClearKessansyo(Rec, dm_.AccInf);
}

int TFudosanKessansyoIO::ReadKessansyo(int mode) {
    FudosanList.clear();
    if (!ResetAndMakeBalance(Rec)) return 0;
    return SelectFudosan(mode);
}

void TFudosanKessansyoIO::ReadHeader() {
    const TSinkokuRow row = ReadSinkoku(kSinkokuSql, Rec);
    Rec.KoujoKubun = row.KoujoKubun;
    Rec.Fusairisi = row.Fusairisi;
}

void TFudosanKessansyoIO::ReadFudosanList() {
    OpenQuery(kFudosanCountSql);
    int count = 0;
    if (Query.fetch()) count = Query["RECCNT"].asInt();
    CloseQuery();
    FudosanList.assign(static_cast<std::size_t>(count > 0 ? count : 0), TFudosanSyotokuRec{});

    OpenQuery(kFudosanSql);
    std::size_t i = 0;
    while (i < FudosanList.size() && Query.fetch()) {
        TFudosanSyotokuRec& r = FudosanList[i++];
        r.Rec = Query["REC"].asInt();
        r.Number = Query["NUMBER"].asInt();
        r.Kubun = Query["KUBUN"].asString();
        r.Youto = Query["YOUTO"].asString();
        SplitTwoLines(Query["SHOZAITI"].asString(), fudosan::kShozaitiWidth, r.Shozaiti1, r.Shozaiti2);
        SplitTwoLines(Query["TINSYAKU"].asString(), fudosan::kTinsyakuWidth, r.Tinsyaku1, r.Tinsyaku2);
        r.KaisiNen = Query["KAISI_YY"].asInt();
        r.KaisiTuki = Query["KAISI_MM"].asInt();
        r.SyuuryouNen = Query["SHUURYOU_YY"].asInt();
        r.SyuuryouTuki = Query["SHUURYOU_MM"].asInt();
        r.Menseki = Query["MENSEKI"].asAmount();
        r.Getugaku = Query["GETUGAKU"].asAmount();
        r.Nengaku = Query["NENGAKU"].asAmount();
        r.Reikin = Query["REIKIN"].asAmount();
        r.Kenrikin = Query["KENRIKIN"].asAmount();
        r.Kousinryou = Query["KOUSINRYOU"].asAmount();
        r.Meigiryou = Query["MEIGIRYOU"].asAmount();
        r.Sikikin = Query["SIKIKIN"].asAmount();
    }
    CloseQuery();
    CopyFudosanRows(Rec, FudosanList);
}

void TFudosanKessansyoIO::ReadGenka() { ReadGenkaRows(Rec, fudosan::kGenkaRoom); }

void TFudosanKessansyoIO::ReadExterks(bool manual) {
    for (const TExterksRow& row : ReadExterksRows()) ApplyFudosanExterks(Rec, row, manual);
}

int TFudosanKessansyoIO::SelectFudosan(int mode) {
    const int result = RunSelect(kSelectFudosanTag, [&] {
        ReadHeader();
        ReadPeriod(Rec, 2);
        ReadFudosanList();
        ReadKyuyo(Rec.Kyuyo);
        ReadSenjyu(Rec.Senjyu);
        ReadGenka();
        ReadRisi(Rec.Risi);
        ReadTidai(Rec.Tidai);
        ReadHoushu(Rec.Zeirisi);
        ReadNote(Rec.Note);
        PlaceFudosanBalances(Rec, BalanceList, SortList, BalanceCount);
        ClearYearEndOnlyOpenings(Rec);
        ReadExterks(Rec.Tegaki == 1 && mode == 0);
    });
    if (result == 0) return 0;
    CalcFudosan();
    return 1;
}

void TFudosanKessansyoIO::CalcFudosan() {
    statements::CalcFudosan(Rec, FudosanList, GenkaList, SyougakuList);
}

}  // namespace karuneo::statements
