#include "statements/nougyou_placement.h"

#include <algorithm>
#include <array>

#include "statements/depreciation.h"

namespace karuneo::statements {
namespace {

using engine::TBALANCE;
using namespace nougyou;

// clang-format off
// Each group has exactly the room the printed statement gives it; a line number beyond that
// would otherwise overwrite a neighbouring group's line or a computed one.
constexpr std::array<TNougyouGroup, 9> kGroups = {{
    {"4100",  0,  3, false},  // sales, household consumption, miscellaneous income
    {"5100",  4,  1, false},  // opening produce stock
    {"5300",  5,  1, true},   // closing produce stock
    {"6100",  7, 23, false},  // expenses 8-30
    {"6110", 31,  1, false},  // opening non-produce stock
    {"6120", 32,  1, true},   // closing non-produce stock
    {"6130", 33,  1, true},   // rearing costs carried to the trees and animals
    {"7100", 36,  3, false},  // reversals 37-39
    {"7200", 40,  4, false},  // transfers 41-44
}};
// clang-format on

TSonekiKeisansyoRec* GroupLine(TNougyouKessansyoRec& rec, const TNougyouGroup& g, int n) {
    return (n >= 1 && n <= g.room) ? rec.Soneki.Find(g.base + n) : nullptr;
}

void SetBalance(TTaisyakuTaisyouhyoRec* row, const TBALANCE& b) {
    if (row == nullptr) return;
    row->Name = b.KMK.KNAME;
    row->KishuZan = SignA(b, b.RangeOpen);
    row->KimatuZan = SignA(b, b.RangeClose);
}

void PlaceOne(TNougyouKessansyoRec& rec, const TBALANCE& b) {
    const std::string& g = b.KMK.GROUPM1;
    const int n = b.SUBREC;
    if (g >= "1100" && g <= "1900" && n > 0) {
        SetBalance(rec.Sisan.Find(n), b);
    } else if (g >= "2100" && g < "4100" && n > 0) {
        SetBalance(rec.Fusai.Find(n), b);
    } else if (g < "4100" || g > "8400") {
        // outside the statement
    } else if (const TNougyouGroup* group = FindNougyouGroup(g)) {
        if (TSonekiKeisansyoRec* line = GroupLine(rec, *group, n)) {
            line->Name = b.KMK.KNAME;
            line->Kingaku = group->ruleB ? SignB(b, b.RangeClose) : SignA(b, b.RangeClose);
        }
    }
}

template <typename Table>
Amount SumOf(const Table& table, int first, int last, Amount TSyunyuKingakuRec::*field) {
    Amount a;
    for (int i = first; i <= last; ++i) a += table[i].*field;
    return a;
}

Amount SumLines(const RowTable<TSonekiKeisansyoRec, 48>& s, int first, int last) {
    Amount a;
    for (int i = first; i <= last; ++i) a += s[i].Kingaku;
    return a;
}

void CalcSyunyu(TNougyouKessansyoRec& rec) {
    // Produce: field crops, fruit and special facilities; livestock adds to the produce totals.
    for (Amount TSyunyuKingakuRec::*f :
         {&TSyunyuKingakuRec::KishuKingaku, &TSyunyuKingakuRec::Hanbaigaku, &TSyunyuKingakuRec::Kajisyohigaku,
          &TSyunyuKingakuRec::KimatuKingaku})
        rec.NousanKei.*f =
            SumOf(rec.Tahata, 1, 6, f) + SumOf(rec.Kajyu, 1, 3, f) + SumOf(rec.Tokusyu, 1, 3, f);
    for (Amount TSyunyuKingakuRec::*f : {&TSyunyuKingakuRec::Hanbaigaku, &TSyunyuKingakuRec::Kajisyohigaku})
        rec.TikusanKei.*f = rec.NousanKei.*f + SumOf(rec.Tikusan, 1, 3, f);

    Amount zassyu;
    for (int i = 1; i <= 3; ++i) zassyu += rec.Zassyu[i].Kingaku;
    rec.Zassyu[4].Kingaku = zassyu;
}

void CalcIgai(TNougyouKessansyoRec& rec) {
    TNousanIgaiTanaorosiRec& t = rec.IgaiKei;
    t.KishuSuryo = t.KishuKingaku = t.KimatuSuryo = t.KimatuKingaku = Amount();
    auto add = [&t](const auto& table, int rows) {
        for (int i = 1; i <= rows; ++i) {
            t.KishuSuryo += table[i].KishuSuryo;
            t.KishuKingaku += table[i].KishuKingaku;
            t.KimatuSuryo += table[i].KimatuSuryo;
            t.KimatuKingaku += table[i].KimatuKingaku;
        }
    };
    add(rec.Misyukaku, 5);
    add(rec.Hanbai, 5);
    add(rec.Syubyou, 8);
    add(rec.Sonota, 3);
}

void CalcLabour(TNougyouKessansyoRec& rec) {
    TYatoininhiRec& y = rec.Yatoinin[kYatoininRows + 1];
    y.Nissuu = 0;
    y.Genkin = y.Genbutu = y.Goukei = y.Gensen = Amount();
    for (int i = 1; i <= kYatoininRows; ++i) {
        TYatoininhiRec& r = rec.Yatoinin[i];
        r.Goukei = r.Genkin + r.Genbutu;
        y.Nissuu += r.Nissuu;
        y.Genkin += r.Genkin;
        y.Genbutu += r.Genbutu;
        y.Goukei += r.Goukei;
        y.Gensen += r.Gensen;
    }

    SumPayRows(rec.Senjyu, kSenjyuRows);
}

void CalcRearing(TNougyouKessansyoRec& rec) {
    static constexpr Amount TKajyuGyubaIkuseiRec::*kAmounts[] = {
        &TKajyuGyubaIkuseiRec::Kurikosigaku, &TKajyuGyubaIkuseiRec::Syubyouhi,
        &TKajyuGyubaIkuseiRec::Hiryouhi,     &TKajyuGyubaIkuseiRec::Syokei,
        &TKajyuGyubaIkuseiRec::Syunyugaku,   &TKajyuGyubaIkuseiRec::Kasangaku,
        &TKajyuGyubaIkuseiRec::Syutokugaku,  &TKajyuGyubaIkuseiRec::YokunenKurikosigaku};
    TKajyuGyubaIkuseiRec& total = rec.Kajyugyuba[kKajyugyubaRows + 1];
    for (auto f : kAmounts) total.*f = Amount();
    for (int i = 1; i <= kKajyugyubaRows; ++i) {
        TKajyuGyubaIkuseiRec& r = rec.Kajyugyuba[i];
        r.Syokei = r.Syubyouhi + r.Hiryouhi;
        r.Kasangaku = r.Syokei - r.Syunyugaku;
        r.YokunenKurikosigaku = r.Kurikosigaku + r.Kasangaku - r.Syutokugaku;
        for (auto f : kAmounts) total.*f += r.*f;
    }
}

void CalcSoneki(TNougyouKessansyoRec& rec) {
    auto& s = rec.Soneki;
    s[kSyunyuKei].Kingaku = s[kHanbai].Kingaku + s[kKajiSyohi].Kingaku + s[kZatuSyunyu].Kingaku;
    s[kSyunyuGoukei].Kingaku = s[kSyunyuKei].Kingaku - s[kKishuTana].Kingaku + s[kKimatuTana].Kingaku;
    s[kKeihiSyokei].Kingaku = SumLines(s, kKeihiFirst, kKeihiLast);
    s[kKeihiKei].Kingaku =
        s[kKeihiSyokei].Kingaku + s[kIgaiKishu].Kingaku - s[kIgaiKimatu].Kingaku - s[kIkuseihi].Kingaku;
    s[kSasihiki].Kingaku = s[kSyunyuGoukei].Kingaku - s[kKeihiKei].Kingaku;
    s[kModosiKei].Kingaku = SumLines(s, kModosiFirst, kModosiLast);
    s[kKuriireKei].Kingaku = SumLines(s, kKuriireFirst, kKuriireLast);
    s[kKoujoMae].Kingaku = s[kSasihiki].Kingaku + s[kModosiKei].Kingaku - s[kKuriireKei].Kingaku;
}

void CalcDeduction(TNougyouKessansyoRec& rec) {
    auto& s = rec.Soneki;
    CalcAoiroKoujo(rec, s[kKoujoMae].Kingaku, s[kAoiroKoujo].Kingaku);
    s[kSyotoku].Kingaku = s[kKoujoMae].Kingaku - s[kAoiroKoujo].Kingaku;
}

void CalcBalanceSheet(TNougyouKessansyoRec& rec) {
    rec.Fusai[kFusaiKoujoMae].KimatuZan = rec.Soneki[kKoujoMae].Kingaku;
    BalanceSheetTotals(rec);
}

}  // namespace

const TNougyouGroup* FindNougyouGroup(const std::string& group) {
    for (const TNougyouGroup& g : kGroups)
        if (group == g.group) return &g;
    return nullptr;
}

void PlaceNougyouBalances(TNougyouKessansyoRec& rec, const std::vector<TBALANCE>& lines,
                          const std::vector<engine::TQSORT>& sort, int count) {
    ForEachSortedLine(lines, sort, count, [&rec](const TBALANCE& b) { PlaceOne(rec, b); });
}

void ApplyNougyouExterks(TNougyouKessansyoRec& rec, const TExterksRow& x, bool manual) {
    if (x.KGroup == "1100") {
        StoreBalanceRow(rec.Sisan.Find(x.SubRec), x, manual);
    } else if (x.KGroup == "2100") {
        StoreBalanceRow(rec.Fusai.Find(x.SubRec), x, manual);
    } else if (const TNougyouGroup* group = FindNougyouGroup(x.KGroup)) {
        StoreLine(GroupLine(rec, *group, x.SubRec), x, manual);
    }
}

void CalcNougyou(TNougyouKessansyoRec& rec, const TGenkaSyokyakuRecArray& depreciation,
                 const TGenkaSyokyakuRecArray& smallAssets) {
    CalcSyunyu(rec);
    CalcIgai(rec);
    CalcLabour(rec);

    rec.Genka[kGenkaTotalRow] = GenkaTotals(depreciation, smallAssets);

    CalcRearing(rec);
    CalcSoneki(rec);

    // The agriculture statement prints one lump-sum rate whatever industry class is stored.
    rec.Kuriire3 = BadDebtLimit(rec.Kuriire2, kBadDebtRatePercent, rec.Hasuu);
    rec.Kuriire5 = rec.Kuriire1 + rec.Kuriire4;

    CalcDeduction(rec);
    CalcBalanceSheet(rec);
}

}  // namespace karuneo::statements
