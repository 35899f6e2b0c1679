// Depreciation of one fixed asset for the fiscal year, and the statement's depreciation schedule
// built from the asset register.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/amount.h"
#include "core/date.h"
#include "statements/kessansyo_records.h"
#include "statements/statements_error.h"

namespace karuneo::statements {

// Method codes of the register ("GSHOUHOU").
inline constexpr int kHouhouTeigaku = 1;   // straight line
inline constexpr int kHouhouTeiritu = 2;   // declining balance
inline constexpr int kHouhouKintou = 3;    // equal instalments over the useful life
inline constexpr int kHouhouIkkatsu = 4;   // lump sum over 36 months
inline constexpr int kHouhouSyougaku = 5;  // small asset written off in the year of acquisition
inline constexpr int kHouhouLease = 6;     // lease-period straight line

// Status codes the calculator derives for an asset (TGenkaSyokyakuRec::Jyoukyou).
inline constexpr int kJyoukyouNormal = 0;
inline constexpr int kJyoukyouSyutoku = 1;       // acquired in the year
inline constexpr int kJyoukyouJyobai = 2;        // sold or retired in the year
inline constexpr int kJyoukyouSyokyakuZumi = 3;  // book value of 1 yen or less at the start

// The remarks of the summary row of the small assets.
inline constexpr const char* kSyougakuTekiyo = "措法28の2";
// Row 1's name when the schedule refers to a separate sheet.
inline constexpr const char* kBessiSansyou = "別紙参照";

// One asset of the register "KS_SISAN", as the reader fetches it. Flags named ISINP... are 1
// when the value beside them was entered by hand.
struct TGenkaSisanRow {
    int REC = 0;
    std::string MEISYOU;
    Amount SURYO;
    std::string TEKIYO;
    int KANRI = 0;
    int GSHOUHOU = 0;
    Date SYUTODATE = 0;
    Amount SYUTOKIN;
    Amount KISYUMISYOUKIN;
    Amount KISOKIN;
    int ISINPKISOKIN = 0;
    int TAIYOUYY = 0;
    double SYOURITU = 0;
    int ISINPSYOURITU = 0;
    int JYOBAI = 0;
    Date GENSYODATE = 0;
    int SYOUKIKANSTR = 0;  // first depreciation month, counted 1 to 12 within the fiscal year
    int SYOUKIKANEND = 0;  // last depreciation month
    int ISINPSYOUKIKAN = 0;
    Amount FUTUSYOUKIN;
    int ISINPFUTUSYOUKIN = 0;
    Amount WARISYOUKIN;
    Amount SYOUKINKEI;
    Amount MATUMISYOUKIN;
    Amount ZANKAHOSYOUGAKU;
    double JIGYOUWARIAI = 100;  // percent
    Amount KAITEISYUTOKUKAGAKU;
    Amount KAITEISYUTOKUKAGAKU_INPUT;
    int ISINPKAITEISYUTOKUKAGAKU = 0;
    int TEIRITU250 = 0;
    int TEIRITU200 = 0;
    int TAIYONENSU200 = 0;
    Amount SYUTOKUKAGAKUCHOSEI;
};

// What the calculator needs of the client's settings.
struct TGenkaSettings {
    Date Kishu = 0;   // first day of the fiscal year
    Date Kimatu = 0;  // last day of the fiscal year
    int Hasuu = 0;    // whole-yen rounding of depreciation: 0 truncate, 1 half away, 2 up
    int Ikkatsu = 0;  // lump-sum switch: 2 takes a whole year for lump-sum assets
};

// The depreciation regime an asset falls under.
enum class TGenkaSeido { kOld, kTeiritu250, kTeiritu200 };

// The calculation result of one asset.
struct TGenkaSisanResult {
    int Rec = 0;
    // False for an asset acquired after the fiscal year or retired before it began: it has no
    // row in the year's schedule and nothing below is computed for it.
    bool InYear = true;
    bool SyutokuInYear = false;  // acquired within the fiscal year
    Date SyutokuDate = 0;
    bool Jyobai = false;
    Date JyobaiDate = 0;
    TGenkaSeido Seido = TGenkaSeido::kOld;
    int Houhou = 0;
    int Taiyou = 0;
    double Syouritu = 0;      // rate used, four decimals
    bool NobiTaiyou = false;  // the rate is that of the life stretched for a short year
    Amount Kisokin;           // base amount
    Amount Syutokukin;        // acquisition cost
    Amount KisyuMisyoukin;    // book value at the start of the year
    Amount ToukiBo;           // book value used for the year
    Amount HosyouGaku;        // guarantee amount (declining balance, new regimes)
    Amount KaiteiSyutoku;     // revised acquisition cost
    int SyoukikanStr = 0, SyoukikanEnd = 0;
    int Tukisuu = 0;        // depreciation months
    int KimatuTukisuu = 0;  // months of the fiscal year
    Amount FutuSyoukin;
    Amount WariSyoukin;
    Amount SyoukinKei;
    Amount MatuMisyoukin;
    double JigyouWariai = 0;
    Amount Keihi;  // part of the total counted as a necessary expense
    int Jyoukyou = kJyoukyouNormal;
};

// Raised when an asset of the register cannot be computed. The text names the asset by its name
// and register number, so that whoever reads the failure knows which asset to correct.
class EGenkaSyokyakuError : public EStatementsError {
public:
    EGenkaSyokyakuError(int rec, const std::string& name, const std::string& reason);
    int Rec() const { return rec_; }
    const std::string& Name() const { return name_; }

private:
    int rec_;
    std::string name_;
};

// Computes one asset's depreciation for the fiscal year. Pure computation over a register row;
// the reader fetches the rows in its own transaction.
class TGenkaSyokyakuSisanCalc {
public:
    explicit TGenkaSyokyakuSisanCalc(const TGenkaSettings& settings);

    // Fills `result` from the register row; returns 1. Raises EGenkaSyokyakuError when the
    // asset cannot be computed (equal instalments or a lease without a useful life).
    int CalcSisan(const TGenkaSisanRow& row, TGenkaSisanResult& result) const;

    const TGenkaSettings& Settings() const { return settings_; }

private:
    TGenkaSettings settings_;
};

// The schedule of a statement: the full lists and what the statement prints.
struct TGenkaSchedule {
    TGenkaSyokyakuRecArray GenkaList;     // every asset except small ones, plus the summary row
                                          // when the schedule refers to a separate sheet
    TGenkaSyokyakuRecArray SyougakuList;  // small assets acquired in the year
    int GenkaBessi = 0;
    int GenkaSyougaku = 0;
};

// One schedule row from an asset's register row and calculation.
TGenkaSyokyakuRec MakeGenkaRec(const TGenkaSisanRow& row, const TGenkaSisanResult& result);

// Builds the schedule one register row at a time, in the register's KANRI, REC order, so that a
// reader need not hold the register: each asset becomes its schedule row as it is read.
class TGenkaScheduleBuilder {
public:
    // `ordinaryRows`, when known, is the number of rows to come that are not small assets.
    explicit TGenkaScheduleBuilder(const TGenkaSyokyakuSisanCalc& calc, std::size_t ordinaryRows = 0);
    // Raises EGenkaSyokyakuError for an asset that cannot be computed.
    void Add(const TGenkaSisanRow& row);
    // The lists and flags, and fills the printed rows `genka` (`room` asset rows, then the totals
    // row at index `room`). `genka` must hold room + 1 rows (0-based here: row 1 of the statement
    // is genka[0]). Call once, after the last row.
    TGenkaSchedule Finish(TGenkaSyokyakuRec* genka, int room);

private:
    const TGenkaSyokyakuSisanCalc& calc_;
    // The lists grow in place: a vector's growth holds the old block only while moving it (and
    // the reserve beyond the last row is never touched), where collecting the rows elsewhere
    // first would hold all of them twice at the move.
    TGenkaSchedule schedule_;
};

// The schedule of register rows held in memory: TGenkaScheduleBuilder over `rows`.
TGenkaSchedule ReadGenkaSchedule(const TGenkaSyokyakuSisanCalc& calc, const std::vector<TGenkaSisanRow>& rows,
                                 TGenkaSyokyakuRec* genka, int room);

// The totals row over the full lists: acquisition cost, base amount and end book value over
// the assets of GenkaList whose method is not 5; the depreciation amounts (ordinary,
// additional, total, necessary expense) over those and SyougakuList.
TGenkaSyokyakuRec GenkaTotals(const TGenkaSchedule& schedule);
TGenkaSyokyakuRec GenkaTotals(const TGenkaSyokyakuRecArray& genkaList,
                              const TGenkaSyokyakuRecArray& syougakuList);

}  // namespace karuneo::statements
