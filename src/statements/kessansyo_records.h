// The three financial statements of a sole proprietor (general, real estate, agriculture) as
// plain value records. A reader owns and fills a record; the document builder only reads it.
//
// Row tables are numbered from 1 as the printed statements number their lines: every table is a
// RowTable<T, N> whose rows 1..N are addressed by their line number (row 0 does not exist to the
// caller). Texts are UTF-8 like every string inside the program; they become CP932 only when the
// document is written.
#pragma once

#include <array>
#include <cassert>
#include <string>
#include <vector>

#include "core/amount.h"
#include "core/date.h"

namespace karuneo::data {
struct TACCINF;
}

namespace karuneo::statements {

// A fixed table of N rows addressed by line number 1..N.
template <typename T, int N>
class RowTable {
public:
    static constexpr int kRows = N;

    static constexpr bool Has(int row) { return row >= 1 && row <= N; }
    T& operator[](int row) {
        assert(Has(row));
        return rows_[static_cast<std::size_t>(row - 1)];
    }
    const T& operator[](int row) const {
        assert(Has(row));
        return rows_[static_cast<std::size_t>(row - 1)];
    }
    // Row access that tolerates a line number outside the table (nullptr then).
    T* Find(int row) { return Has(row) ? &rows_[static_cast<std::size_t>(row - 1)] : nullptr; }
    const T* Find(int row) const { return Has(row) ? &rows_[static_cast<std::size_t>(row - 1)] : nullptr; }

    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::array<T, N> rows_{};
};

// --- Row types ------------------------------------------------------------------------------------

struct TSonekiKeisansyoRec {
    int Rec = 0;       // statement item number of the line
    std::string Name;  // print name (the account's name on spare lines)
    Amount Kingaku;
};

struct TTaisyakuTaisyouhyoRec {
    int Rec = 0;
    std::string Name;
    Amount KishuZan;   // balance at the start of the year
    Amount KimatuZan;  // balance at the end of the year
};

using TSeizoGenkaRec = TSonekiKeisansyoRec;

struct TKyuyoChinginRec {
    std::string Simei;  // name; the "all other employees" row holds their head count as text
    int Nenrei = 0;
    int Tukisuu = 0;
    Amount Kyuuyo, Shouyo, Goukei, Gensen;
};

struct TSenjyusyaKyuyoRec {
    std::string Simei;
    std::string Tuzukigara;  // relationship to the proprietor
    int Nenrei = 0;
    int Tukisuu = 0;
    Amount Kyuuyo, Shouyo, Goukei, Gensen;
};

struct TRisiWaribikiRec {
    std::string Siharaisaki1, Siharaisaki2;  // lender's address and name
    Amount KimatuZan, Risi, Keihi;
};

struct TJidaiYachinRec {
    std::string Siharaisaki1, Siharaisaki2;  // landlord's address and name
    std::string Bukken1, Bukken2;            // the rented property
    Amount Kenri, Kousin, Tinryou, Keihi;
};

struct TZeirisiHousyuuRec {
    std::string Siharaisaki1, Siharaisaki2;
    Amount Houshu, Keihi, Gensen;
};

// One asset row of the depreciation schedule. Nothing of it reaches the intermediate file; the
// totals row sums Syutokukin, Kisokin and MatuMisyoukin over the non-small assets and the
// depreciation amounts (FutuSyoukin, WariSyoukin, SyoukinKei, Keihi) over all assets.
struct TGenkaSyokyakuRec {
    std::string Name;      // asset name ("MEISYOU"), or the separate-sheet note on row 1
    Amount Suryo;          // quantity
    Date SyutokuDate = 0;  // acquisition date
    Amount Syutokukin;     // acquisition cost
    Amount Kisokin;        // base amount of the depreciation
    int Houhou = 0;        // method code: 1 straight line ... 5 small asset, 6 lease period
    int Taiyou = 0;        // useful life in years
    Amount Syouritu;       // rate
    int Tukisuu = 0;       // depreciation months in the year
    Amount FutuSyoukin;    // ordinary depreciation
    Amount WariSyoukin;    // additional depreciation
    Amount SyoukinKei;     // total depreciation
    Amount JigyouWariai;   // business-use ratio in percent
    Amount Keihi;          // the part counted as a necessary expense
    Amount MatuMisyoukin;  // book value at the end of the year
    int Jyoukyou = 0;      // status code derived by the calculator
    std::string Tekiyo;    // remarks
};
using TGenkaSyokyakuRecArray = std::vector<TGenkaSyokyakuRec>;

struct TFudosanSyotokuRec {
    int Rec = 0;
    int Number = 0;                    // row number
    std::string Kubun;                 // let house or let land
    std::string Youto;                 // use
    std::string Shozaiti1, Shozaiti2;  // location, two lines of at most 22 bytes
    std::string Tinsyaku1, Tinsyaku2;  // tenant's address and name, two lines of at most 24 bytes
    int KaisiNen = 0, KaisiTuki = 0, SyuuryouNen = 0, SyuuryouTuki = 0;  // era years from 1989
    Amount Menseki, Getugaku, Nengaku, Reikin, Kenrikin, Kousinryou, Meigiryou, Sikikin;
};
using TFudosanSyotokuRecArray = std::vector<TFudosanSyotokuRec>;

struct TSyunyuKingakuRec {
    std::string Kubun1, Kubun2;
    Amount Menseki, Syuukakuryo, KishuSuryo, KishuKingaku, Hanbaigaku, Kajisyohigaku, KimatuSuryo,
        KimatuKingaku;
};

struct TSyunyuKingakuZassyuRec {
    std::string Kubun;
    Amount Kingaku;
};

struct TNousanIgaiTanaorosiRec {
    std::string Kubun;
    Amount KishuSuryo;
    std::string KishuTani;
    Amount KishuKingaku;
    Amount KimatuSuryo;
    std::string KimatuTani;
    Amount KimatuKingaku;
};

struct TYatoininhiRec {
    std::string SimeiJusho;  // name and address; the "all others" row holds their head count as text
    int Nissuu = 0;
    Amount Genkin, Genbutu, Goukei, Gensen;
};

struct TKajyuGyubaIkuseiRec {
    std::string Meishou1, Meishou2;
    std::string SyutokuNen, SyutokuTuki, SyutokuHi;  // era letter + two-digit year, month, day
    Amount Kurikosigaku, Syubyouhi, Hiryouhi, Syokei, Syunyugaku, Kasangaku, Syutokugaku, YokunenKurikosigaku;
};

struct TJidaiChinsyakuRec {
    std::string Jusho1, Jusho2;
    std::string Kosakuryo;  // kind of rent
    Amount Menseki, Siharaigaku;
};

// --- Common header --------------------------------------------------------------------------------

struct TKessansyoHeader {
    int Tegaki = 0;  // 1: amounts come from the statement tables rather than from the books
    Date Kishu = 0;
    Date Kimatu = 0;
    int HizukeUmu = 0;
    Date Hizuke = 0;
    Date Kimatu2 = 0;
    std::string SKana, Shougou, Post, Add1, Add2, Tel, AoAdd1, AoAdd2, AoKana, AoSimei, AoGyoushu, AoYago,
        AoKanyu, AoTel, AoShokugyo1, AoShokugyo2;
    std::string ZeirisiAdd1, ZeirisiAdd2, ZeirisiSimei1, ZeirisiSimei2, ZeirisiTel;
    std::string SCode2;
};

// --- General statement ----------------------------------------------------------------------------

struct TTukibetuRec {
    Amount Uriage;
    Amount Siire;
};

struct TKojinKessansyoRec : TKessansyoHeader {
    // Profit and loss: 1 sales ... 43 income before the deduction, 44 deduction, 45 income.
    RowTable<TSonekiKeisansyoRec, 45> Soneki;
    // 1-12 months of the fiscal year, 13 household consumption, 14 miscellaneous income, 15 totals.
    RowTable<TTukibetuRec, 15> Tukibetu;
    Amount Kuriire1, Kuriire2, Kuriire3, Kuriire4, Kuriire5;
    int GyoushuKubun = 0;  // 0: 5.5 %, 1: 3.3 %
    int Hasuu = 0;         // 0 truncate, 1 round half away from zero, 2 round up away from zero
    RowTable<TKyuyoChinginRec, 7> Kyuyo;     // 1-5 employees, 6 all others, 7 totals
    RowTable<TSenjyusyaKyuyoRec, 6> Senjyu;  // 1-5 persons, 6 totals
    Amount Koujo6;                           // deduction already taken against real-estate income
    Amount Koujo7;                           // income before the deduction, floored at 0
    Amount Koujo65Zumi, Koujo65;
    Amount Koujo10Zumi, Koujo10;
    int KoujoKubun = 0;                     // 0: the 650,000-yen deduction, 1: the 100,000-yen deduction
    RowTable<TGenkaSyokyakuRec, 12> Genka;  // 1-11 assets, 12 totals
    int GenkaBessi = 0;
    int GenkaSyougaku = 0;
    RowTable<TRisiWaribikiRec, 2> Risi;
    RowTable<TJidaiYachinRec, 2> Tidai;
    RowTable<TZeirisiHousyuuRec, 2> Zeirisi;
    RowTable<std::string, 5> Note;
    RowTable<TTaisyakuTaisyouhyoRec, 25> Sisan;  // 1-24 lines, 25 totals
    RowTable<TTaisyakuTaisyouhyoRec, 25> Fusai;  // 1-24 lines, 25 totals
    RowTable<TSeizoGenkaRec, 26> Seizo;
};

// Line numbers of the general statement that the reader computes or places by name.
namespace ippan {
inline constexpr int kUriage = 1, kKishuTana = 2, kSiire = 3, kSyokei = 4, kKimatuTana = 5, kUriageGenka = 6,
                     kSasihikiKingaku = 7, kKeihiFirst = 8, kKeihiLast = 31, kKeihiKei = 32, kSasihiki = 33,
                     kKasikuriModosi = 34, kModosiKei = 37, kSenjyusya = 38, kKasikuriKuriire = 39,
                     kKuriireKei = 42, kKoujoMae = 43, kAoiroKoujo = 44, kSyotoku = 45;
inline constexpr int kTukiKaji = 13, kTukiZatu = 14, kTukiKei = 15;
inline constexpr int kBalanceTotal = 25, kSisanJigyonusiKasi = 24, kFusaiJigyonusiKari = 22,
                     kFusaiMotoire = 23, kFusaiKoujoMae = 24;
}  // namespace ippan

// --- Real-estate statement ------------------------------------------------------------------------

struct TFudosanKessansyoRec : TKessansyoHeader {
    RowTable<TSonekiKeisansyoRec, 23> Soneki;
    Amount Fusairisi;                          // interest on debt for acquiring land
    int FudosanBessi = 0;                      // 1: the property breakdown refers to a separate sheet
    RowTable<TFudosanSyotokuRec, 16> Fudosan;  // 1-15 printed rows, 16 totals
    RowTable<TKyuyoChinginRec, 3> Kyuyo;       // 1-2 employees, 3 totals
    RowTable<TSenjyusyaKyuyoRec, 1> Senjyu;
    int KoujoKubun = 0;
    int GenkaBessi = 0, GenkaSyougaku = 0;
    RowTable<TGenkaSyokyakuRec, 13> Genka;  // 1-12 assets, 13 totals
    RowTable<TRisiWaribikiRec, 3> Risi;
    RowTable<TJidaiYachinRec, 2> Tidai;
    RowTable<TZeirisiHousyuuRec, 2> Zeirisi;
    RowTable<TTaisyakuTaisyouhyoRec, 25> Sisan;
    RowTable<TTaisyakuTaisyouhyoRec, 25> Fusai;
    RowTable<std::string, 30> Note;
};

// --- Agriculture statement ------------------------------------------------------------------------

struct TNougyouKessansyoRec : TKessansyoHeader {
    RowTable<TSonekiKeisansyoRec, 48> Soneki;
    Amount NikuyouGyuu;
    RowTable<TSyunyuKingakuRec, 6> Tahata;
    RowTable<TSyunyuKingakuRec, 3> Kajyu;
    RowTable<TSyunyuKingakuRec, 3> Tokusyu;
    TSyunyuKingakuRec NousanKei;
    RowTable<TSyunyuKingakuRec, 3> Tikusan;
    TSyunyuKingakuRec TikusanKei;
    RowTable<TSyunyuKingakuZassyuRec, 4> Zassyu;
    RowTable<TNousanIgaiTanaorosiRec, 5> Misyukaku;
    RowTable<TNousanIgaiTanaorosiRec, 5> Hanbai;
    RowTable<TNousanIgaiTanaorosiRec, 8> Syubyou;
    RowTable<TNousanIgaiTanaorosiRec, 3> Sonota;
    TNousanIgaiTanaorosiRec IgaiKei;
    RowTable<TYatoininhiRec, 5> Yatoinin;    // 1-3 workers, 4 all others, 5 totals
    RowTable<TSenjyusyaKyuyoRec, 5> Senjyu;  // 1-4 persons, 5 totals
    int GenkaBessi = 0, GenkaSyougaku = 0;
    RowTable<TGenkaSyokyakuRec, 12> Genka;
    RowTable<TKajyuGyubaIkuseiRec, 3> Kajyugyuba;
    RowTable<std::string, 4> KeisanHouhou;
    RowTable<TJidaiChinsyakuRec, 2> Tinsyaku;
    RowTable<TRisiWaribikiRec, 2> Risi;
    RowTable<TZeirisiHousyuuRec, 2> Zeirisi;
    int GyoushuKubun = 0, Hasuu = 0;
    Amount Kuriire1, Kuriire2, Kuriire3, Kuriire4, Kuriire5;
    int KoujoKubun = 0;
    Amount Koujo6, Koujo7, Koujo65Zumi, Koujo65, Koujo10Zumi, Koujo10;
    RowTable<std::string, 10> Note;
    RowTable<TTaisyakuTaisyouhyoRec, 25> Sisan;
    RowTable<TTaisyakuTaisyouhyoRec, 25> Fusai;
};

// --- Reset ------------------------------------------------------------------------------------------

// The current local date and time as a Date.
Date CurrentDateTime();

// Resets a record before a load: every number 0, every text empty, the period preset to the fiscal
// year of `acc`, Hizuke to `now`, the client particulars and SCode2 copied from `acc`.
void ClearKessansyo(TKojinKessansyoRec& rec, const data::TACCINF& acc, Date now);
void ClearKessansyo(TFudosanKessansyoRec& rec, const data::TACCINF& acc, Date now);
void ClearKessansyo(TNougyouKessansyoRec& rec, const data::TACCINF& acc, Date now);
// As above, with Hizuke set to the current date and time.
void ClearKessansyo(TKojinKessansyoRec& rec, const data::TACCINF& acc);
void ClearKessansyo(TFudosanKessansyoRec& rec, const data::TACCINF& acc);
void ClearKessansyo(TNougyouKessansyoRec& rec, const data::TACCINF& acc);

}  // namespace karuneo::statements
