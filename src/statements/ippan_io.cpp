#include "statements/ippan_io.h"

#include "data/acc_info.h"
#include "data/data_module.h"
#include "statements/ippan_placement.h"

namespace karuneo::statements {
namespace {

constexpr const char* kSelectIppanTag = "TKojinKessansyoIO.SelectIppan";

// The header query of the general statement (FUSAIRISI among the deduction columns).
const char* const kHeaderSql =
    "SELECT REC,TEGAKI,ZEIRISI_ADD1,ZEIRISI_ADD2,ZEIRISI_SIMEI1,ZEIRISI_SIMEI2,ZEIRISI_TEL,\n"
    "GYOUSHUKUBUN,KURIIRE1,KURIIRE2,KURIIRE3,KURIIRE4,KURIIRE5,HASUU,\n"
    "KOUJOKUBUN,KOUJO6,KOUJO7,KOUJO8,KOUJO9,FUSAIRISI,\n"
    "HIZUKE,KISHU,KIMATU,YOUSI,COLOR,WAKU\n"
    "FROM AO_SINKOKU\n"
    "ORDER BY REC";

const char* const kUriageSql =
    "SELECT REC,URIAGE,SIIRE FROM AO_URIAGE\n"
    "ORDER BY REC";

}  // namespace

TIppanKessansyoIO::TIppanKessansyoIO(data::TDM& dm) : TKojinKessansyoIO(dm) {
    ClearKessansyo(Rec, dm_.AccInf);
}

int TIppanKessansyoIO::ReadKessansyo(int mode) {
    ClearKessansyo(Rec, dm_.AccInf);
    GenkaList.clear();
    SyougakuList.clear();
    if (!MakeBalance()) return 0;
    return SelectIppan(mode);
}

void TIppanKessansyoIO::ReadHeader() {
    const TSinkokuRow row = ReadSinkoku(kHeaderSql, Rec);
    Rec.Kuriire1 = row.Kuriire1;
    Rec.Kuriire2 = row.Kuriire2;
    Rec.Kuriire3 = row.Kuriire3;
    Rec.Kuriire4 = row.Kuriire4;
    Rec.Kuriire5 = row.Kuriire5;
    Rec.GyoushuKubun = row.GyoushuKubun;
    Rec.Hasuu = row.Hasuu;
    Rec.KoujoKubun = row.KoujoKubun;
    Rec.Koujo6 = row.Koujo6;
}

void TIppanKessansyoIO::ReadGenka() {
    constexpr int kRoom = 11;
    const TGenkaSchedule schedule = ReadGenkaRows(&Rec.Genka[1], kRoom);
    Rec.GenkaBessi = schedule.GenkaBessi;
    Rec.GenkaSyougaku = schedule.GenkaSyougaku;
}

void TIppanKessansyoIO::ReadUriage() {
    OpenQuery(kUriageSql);
    while (Query.fetch()) {
        TTukibetuRec* r = Rec.Tukibetu.Find(Query["REC"].asInt());
        if (r == nullptr) continue;
        r->Uriage = Query["URIAGE"].asAmount();
        r->Siire = Query["SIIRE"].asAmount();
    }
}

void TIppanKessansyoIO::ReadExterks(bool manual) {
    for (const TExterksRow& row : ReadExterksRows()) ApplyIppanExterks(Rec, row, manual);
}

int TIppanKessansyoIO::SelectIppan(int mode) {
    const int result = RunSelect(kSelectIppanTag, [&] {
        ReadHeader();
        ReadPeriod(Rec, 1);
        ReadKyuyo(Rec.Kyuyo);
        ReadSenjyu(Rec.Senjyu);
        ReadGenka();
        ReadRisi(Rec.Risi);
        ReadTidai(Rec.Tidai);
        ReadHoushu(Rec.Zeirisi);
        ReadNote(Rec.Note);
        PlaceIppanBalances(Rec, BalanceList, SortList, BalanceCount);
        ClearYearEndOnlyOpenings(Rec);
        const bool manual = Rec.Tegaki == 1 && mode == 0;
        if (manual) ReadUriage();
        ReadExterks(manual);
    });
    if (result == 0) return 0;
    CalcIppan();
    return 1;
}

void TIppanKessansyoIO::CalcIppan() {
    statements::CalcIppan(Rec, GenkaList, SyougakuList, dm_.AccInf.GENKA_USE);
}

}  // namespace karuneo::statements
