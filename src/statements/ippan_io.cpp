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
    if (!ResetAndMakeBalance(Rec)) return 0;
    return SelectIppan(mode);
}

void TIppanKessansyoIO::ReadHeader() { TakeReserveAndDeduction(ReadSinkoku(kHeaderSql, Rec), Rec); }

void TIppanKessansyoIO::ReadGenka() {
    constexpr int kRoom = 11;
    ReadGenkaRows(Rec, kRoom);
}

void TIppanKessansyoIO::ReadUriage() {
    ReadNumberedRows(kUriageSql, "REC", Rec.Tukibetu, [](const db::Statement& q, TTukibetuRec& r) {
        r.Uriage = q["URIAGE"].asAmount();
        r.Siire = q["SIIRE"].asAmount();
    });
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
