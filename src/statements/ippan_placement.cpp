#include "statements/ippan_placement.h"

#include <cmath>

#include "engine/tax.h"
#include "statements/depreciation.h"

namespace karuneo::statements {
namespace {

using engine::TBALANCE;

// Rule A keeps amounts of classes 1 and 3 and negates those of 2 and 4; rule B the opposite.

Amount Period(const TBALANCE& b, int k) { return b.Net[static_cast<std::size_t>(engine::kCurrentBase + k)]; }

// The movement of month row m (1-12): quarter-end months include their adjustment period.
Amount MonthMovement(const TBALANCE& b, int m) {
    const int quarter = (m - 1) / 3;    // 0..3
    const int inQuarter = (m - 1) % 3;  // 0..2
    const int first = quarter * 4 + 1;  // period of the quarter's first month
    const int p = first + inQuarter;
    return inQuarter == 2 ? Period(b, p) + Period(b, p + 1) : Period(b, p);
}

void SetLine(TSonekiKeisansyoRec* line, const TBALANCE& b, Amount v) {
    if (line == nullptr) return;
    line->Name = b.KMK.KNAME;
    line->Kingaku = v;
}

void SetBalance(TTaisyakuTaisyouhyoRec* row, const TBALANCE& b) {
    if (row == nullptr) return;
    row->Name = b.KMK.KNAME;
    row->KishuZan = SignA(b, b.RangeOpen);
    row->KimatuZan = SignA(b, b.RangeClose);
}

void PlaceSeizo(TKojinKessansyoRec& rec, const TBALANCE& b, const std::string& g, int n) {
    const Amount e = b.RangeClose;
    if (g == "5510" && n == 1) {
        SetLine(rec.Seizo.Find(1), b, SignA(b, e));
    } else if (g == "5520" && n == 1) {
        SetLine(rec.Seizo.Find(2), b, SignA(b, e));
        for (int m = 1; m <= 12; ++m) rec.Tukibetu[m].Siire += SignA(b, MonthMovement(b, m));
    } else if (g == "5530" && n == 1) {
        SetLine(rec.Seizo.Find(4), b, SignB(b, e));
    } else if (g == "5600" && n == 1) {
        rec.Seizo[6].Kingaku = SignA(b, e);
    } else if (g == "5700") {
        // Only the expense lines 7-20 belong to this group. Like every other spare line, the
        // spare manufacturing lines 12-19 print the name of the account they carry.
        if (n >= 1 && n <= 14) SetLine(rec.Seizo.Find(n + 6), b, SignA(b, e));
    } else if (g == "5810" && n == 1) {
        rec.Seizo[23].Kingaku = SignA(b, e);
    } else if (g == "5820" && n == 1) {
        rec.Seizo[25].Kingaku = SignB(b, e);
    }
}

// Soneki line `base + n` when n lies within `room` lines of its group.
TSonekiKeisansyoRec* GroupLine(TKojinKessansyoRec& rec, int base, int n, int room) {
    return (n >= 1 && n <= room) ? rec.Soneki.Find(base + n) : nullptr;
}

void PlaceOne(TKojinKessansyoRec& rec, const TBALANCE& b) {
    const std::string& g = b.KMK.GROUPM1;
    const int n = b.SUBREC;
    const Amount e = b.RangeClose;
    if (g >= "1100" && g <= "1900" && n > 0) {
        SetBalance(rec.Sisan.Find(n), b);
    } else if (g >= "2100" && g < "4100" && n > 0) {
        SetBalance(rec.Fusai.Find(n), b);
    } else if (g < "4100" || g > "8400") {
        // outside the statement
    } else if (g >= "5510" && g <= "5880" && n > 0) {
        PlaceSeizo(rec, b, g, n);
    } else if (g == "4100" && n == 1) {
        for (int m = 1; m <= 12; ++m) rec.Tukibetu[m].Uriage = SignA(b, MonthMovement(b, m));
    } else if (g == "4100" && n == 2) {
        rec.Tukibetu[ippan::kTukiKaji].Uriage = SignA(b, e);
    } else if (g == "4100" && n == 3) {
        rec.Tukibetu[ippan::kTukiZatu].Uriage = SignA(b, e);
    } else if (g == "5200" && n == 1) {
        for (int m = 1; m <= 12; ++m) rec.Tukibetu[m].Siire += SignA(b, MonthMovement(b, m));
    } else if (g == "5100") {
        SetLine(rec.Soneki.Find(ippan::kKishuTana), b, SignA(b, e));
    } else if (g == "5210") {
        SetLine(rec.Soneki.Find(ippan::kSiire), b, SignA(b, e));
    } else if (g == "5300") {
        SetLine(rec.Soneki.Find(ippan::kKimatuTana), b, SignB(b, e));
    } else if (g == "6100") {
        SetLine(GroupLine(rec, 7, n, 24), b, SignA(b, e));
    } else if (g == "7100") {
        SetLine(GroupLine(rec, 33, n, 3), b, SignA(b, e));
    } else if (g == "7200") {
        SetLine(GroupLine(rec, 37, n, 4), b, SignA(b, e));
    } else if (g == "8400") {
        SetLine(rec.Soneki.Find(ippan::kAoiroKoujo), b, SignA(b, e));
    }
}

}  // namespace

void PlaceIppanBalances(TKojinKessansyoRec& rec, const std::vector<TBALANCE>& lines,
                        const std::vector<engine::TQSORT>& sort, int count) {
    ForEachSortedLine(lines, sort, count, [&rec](const TBALANCE& b) { PlaceOne(rec, b); });
}

void ApplyIppanExterks(TKojinKessansyoRec& rec, const TExterksRow& x, bool manual) {
    const std::string& g = x.KGroup;
    const int n = x.SubRec;
    if (g == "1100")
        StoreBalanceRow(rec.Sisan.Find(n), x, manual);
    else if (g == "2100")
        StoreBalanceRow(rec.Fusai.Find(n), x, manual);
    else if (g == "5100")
        StoreLine(rec.Soneki.Find(ippan::kKishuTana), x, manual);
    else if (g == "5200")
        StoreLine(rec.Soneki.Find(ippan::kSiire), x, manual);
    else if (g == "5300")
        StoreLine(rec.Soneki.Find(ippan::kKimatuTana), x, manual);
    else if (g == "5510")
        StoreLine(rec.Seizo.Find(1), x, manual);
    else if (g == "5520")
        StoreLine(rec.Seizo.Find(2), x, manual);
    else if (g == "5530")
        StoreLine(rec.Seizo.Find(4), x, manual);
    else if (g == "5600")
        StoreLine(rec.Seizo.Find(6), x, manual);
    else if (g == "5700")
        StoreLine((n >= 1 && n <= 14) ? rec.Seizo.Find(n + 6) : nullptr, x, manual);
    else if (g == "5810")
        StoreLine(rec.Seizo.Find(23), x, manual);
    else if (g == "5820")
        StoreLine(rec.Seizo.Find(25), x, manual);
    else if (g == "6100")
        StoreLine(GroupLine(rec, 7, n, 24), x, manual);
    else if (g == "7100")
        StoreLine(GroupLine(rec, 33, n, 3), x, manual);
    else if (g == "7200")
        StoreLine(GroupLine(rec, 37, n, 4), x, manual);
}

Amount BadDebtLimit(Amount receivables, double ratePercent, int hasuu) {
    // Exact in 1/10000 yen: rate in thousandths of a percent keeps 5.5 and 3.3 as integers.
    const auto rate1000 = static_cast<std::int64_t>(std::llround(ratePercent * 1000));
    const __int128 scaledProduct = static_cast<__int128>(receivables.raw()) * rate1000;
    // raw × percent / 100 = scaledProduct / 100000, rounded half away from zero to 1/10000 yen.
    const __int128 div = 100000;
    __int128 q = scaledProduct / div;
    const __int128 r = scaledProduct % div;
    if (2 * (r < 0 ? -r : r) >= div) q += (scaledProduct < 0 ? -1 : 1);
    const Amount limit = Amount::fromRaw(static_cast<std::int64_t>(q));
    if (hasuu == 0) return engine::RoundYen(engine::kRoundTruncate, limit);
    if (hasuu == 2) return engine::RoundYen(engine::kRoundUp, limit);
    return engine::RoundYen(engine::kRoundHalfAway, limit);
}

void CalcIppan(TKojinKessansyoRec& rec, const TGenkaSyokyakuRecArray& depreciation,
               const TGenkaSyokyakuRecArray& smallAssets, int genkaUse) {
    using namespace ippan;
    auto& s = rec.Soneki;
    auto& z = rec.Seizo;

    // 1. Monthly totals.
    TTukibetuRec total;
    for (int m = 1; m <= 14; ++m) {
        total.Uriage += rec.Tukibetu[m].Uriage;
        total.Siire += rec.Tukibetu[m].Siire;
    }
    rec.Tukibetu[kTukiKei] = total;

    // 2-3. Wages and family-employee totals.
    SumPayRows(rec.Kyuyo, 6);
    SumPayRows(rec.Senjyu, 5);

    // 4. Bad-debt reserve.
    if (rec.GyoushuKubun == 0)
        rec.Kuriire3 = BadDebtLimit(rec.Kuriire2, 5.5, rec.Hasuu);
    else if (rec.GyoushuKubun == 1)
        rec.Kuriire3 = BadDebtLimit(rec.Kuriire2, 3.3, rec.Hasuu);
    rec.Kuriire5 = rec.Kuriire1 + rec.Kuriire4;

    // 5. Depreciation totals.
    rec.Genka[12] = GenkaTotals(depreciation, smallAssets);

    // 6. Manufacturing cost.
    z[3].Kingaku = z[1].Kingaku + z[2].Kingaku;
    z[5].Kingaku = z[3].Kingaku - z[4].Kingaku;
    Amount expenses;
    for (int i = 7; i <= 20; ++i) expenses += z[i].Kingaku;
    z[21].Kingaku = expenses;
    z[22].Kingaku = z[5].Kingaku + z[6].Kingaku + z[21].Kingaku;
    z[24].Kingaku = z[22].Kingaku + z[23].Kingaku;
    z[26].Kingaku = z[24].Kingaku - z[25].Kingaku;

    // 7. Profit and loss.
    s[kUriage].Kingaku = rec.Tukibetu[kTukiKei].Uriage;
    s[kSiire].Kingaku = rec.Tukibetu[kTukiKei].Siire + z[26].Kingaku - z[2].Kingaku;
    s[kSyokei].Kingaku = s[kKishuTana].Kingaku + s[kSiire].Kingaku;
    s[kUriageGenka].Kingaku = s[kSyokei].Kingaku - s[kKimatuTana].Kingaku;
    s[kSasihikiKingaku].Kingaku = s[kUriage].Kingaku - s[kUriageGenka].Kingaku;
    auto sum = [&s](int from, int to) {
        Amount a;
        for (int i = from; i <= to; ++i) a += s[i].Kingaku;
        return a;
    };
    s[kKeihiKei].Kingaku = sum(kKeihiFirst, kKeihiLast);
    s[kSasihiki].Kingaku = s[kSasihikiKingaku].Kingaku - s[kKeihiKei].Kingaku;
    s[kModosiKei].Kingaku = sum(34, 36);
    s[kKuriireKei].Kingaku = sum(38, 41);
    s[kKoujoMae].Kingaku = s[kSasihiki].Kingaku + s[kModosiKei].Kingaku - s[kKuriireKei].Kingaku;

    // 8-9. Income before the deduction, floored at 0, and the blue-return special deduction.
    CalcAoiroKoujo(rec, s[kKoujoMae].Kingaku, s[kAoiroKoujo].Kingaku);

    // 10-11.
    s[kSyotoku].Kingaku = s[kKoujoMae].Kingaku - s[kAoiroKoujo].Kingaku;
    rec.Fusai[kFusaiKoujoMae].KimatuZan = s[kKoujoMae].Kingaku;

    // 12. Balance-sheet totals.
    BalanceSheetTotals(rec);

    // 13. Without manufacturing cost the lines are not printed; line 3 already used them. Their
    // names go too, so that no spare line of a section the data set does not keep is named.
    if (genkaUse == 0)
        for (auto& line : rec.Seizo) {
            line.Kingaku = Amount();
            line.Name.clear();
        }
}

}  // namespace karuneo::statements
