#include "statements/depreciation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/tax.h"
#include "statements/rate_tables.h"

namespace karuneo::statements {
namespace {

const Date kOldRulesEnd = EncodeDateOrZero(2007, 4, 1);  // first day of the new regimes
const Date k200Start = EncodeDateOrZero(2012, 4, 1);     // first day of the 200 % regime

const Amount kYen = Amount::fromYen(1);

int MonthIndex(Date date) {
    const DateParts parts = DecodeDate(date);
    return parts.year * 12 + parts.month;
}

// Month of the fiscal year (1 for the first month) in which a date lies.
int MonthOfYear(Date kishu, Date date) { return MonthIndex(date) - MonthIndex(kishu) + 1; }

// The rate of a fiscal year of y months: the table rate x y / 12 to four decimals, half up.
// Table rates carry three decimals, so the product is worked out exactly in thousandths; in
// binary fractions 0.067 x 9 / 12 = 0.05025 falls just below the half and would give 0.0502.
double ShortYearRate(double rate, int y) {
    const long long thousandths = std::llround(rate * 1000.0);
    const long long tenThousandths = (thousandths * 10 * y + 6) / 12;
    return static_cast<double>(tenThousandths) / 10000.0;
}

EGenkaSyokyakuError Refusal(const TGenkaSisanRow& row, const std::string& reason) {
    return EGenkaSyokyakuError(row.REC, row.MEISYOU, reason);
}

// What the steps of one asset's calculation share.
struct TAssetYear {
    Date kishu = 0;
    Date kimatu = 0;
    int y = 0;                // months of the fiscal year
    Amount book;              // the value the year starts from
    bool oldRules = false;    // acquired (or the year ended) before the new regimes
    TSyokyakuRituRec rates;   // the row of the regime's table for the useful life
    TGenkaSettings settings;  // rounding and the lump-sum switch

    Amount Yen(Amount a) const { return engine::RoundAmount(settings.Hasuu, a); }
};

// The register's particulars, the acquisition and the retirement. False when the asset has no
// part in the year's schedule: bought after the year or gone before it.
bool PlaceInYear(const TGenkaSisanRow& row, const TAssetYear& a, TGenkaSisanResult& r) {
    r.Rec = row.REC;
    r.Houhou = row.GSHOUHOU;
    r.Taiyou = row.TAIYOUYY;
    r.Syutokukin = row.SYUTOKIN;
    r.KisyuMisyoukin = row.KISYUMISYOUKIN;

    const Date acquired = std::floor(row.SYUTODATE);
    r.SyutokuDate = acquired;
    r.SyutokuInYear = acquired >= a.kishu && acquired <= a.kimatu;
    bool retiredEarlier = false;
    if (row.JYOBAI != 0) {
        Date retired = std::floor(row.GENSYODATE);
        // A retirement without a date counts as one at the year's end.
        retiredEarlier = retired != 0 && retired < a.kishu;
        if (retired < a.kishu || retired > a.kimatu) retired = a.kimatu;
        r.Jyobai = true;
        r.JyobaiDate = retired;
    }
    if (acquired > a.kimatu || retiredEarlier) {
        r.InYear = false;
        return false;
    }
    return true;
}

// The regime the asset is depreciated under, from the year's end and the acquisition date.
TGenkaSeido ChooseSeido(const TGenkaSisanRow& row, Date kimatu, Date acquired) {
    if (kimatu < kOldRulesEnd || acquired < kOldRulesEnd) return TGenkaSeido::kOld;
    if (acquired < k200Start)
        return row.TEIRITU200 == 1 ? TGenkaSeido::kTeiritu200 : TGenkaSeido::kTeiritu250;
    return (row.TEIRITU250 == 1 && row.TEIRITU200 != 1) ? TGenkaSeido::kTeiritu250 : TGenkaSeido::kTeiritu200;
}

// The rate of a straight-line or declining-balance asset; a short year takes a share of the
// table rate, or under the old rules a declining balance the rate of the stretched life.
void SetRate(const TGenkaSisanRow& row, const TAssetYear& a, TGenkaSisanResult& r) {
    const int method = row.GSHOUHOU;
    if (row.ISINPSYOURITU != 0) {
        r.Syouritu = row.SYOURITU;
        return;
    }
    if (method != kHouhouTeigaku && method != kHouhouTeiritu) return;
    double rate = 0;
    if (method == kHouhouTeigaku) {
        rate = a.oldRules ? a.rates.TeigakuOld : a.rates.TeigakuNew;
    } else {
        rate = a.oldRules ? a.rates.TeirituOld : a.rates.TeirituNew;
    }
    if (a.y != 12 && a.y > 0) {
        bool stretched = false;
        if (a.oldRules && method == kHouhouTeiritu) {
            const int life = row.TAIYOUYY;
            const int longLife = (life * 12 + a.y - 1) / a.y;  // rounded up to whole years
            if (longLife <= kMaxTaiyou) {
                rate = SyokyakuRitu(TTeirituTable::k250, longLife).TeirituOld;
                stretched = true;
                r.NobiTaiyou = true;
            }
        }
        if (!stretched) rate = ShortYearRate(rate, a.y);
    }
    r.Syouritu = rate;
}

// The first and last depreciation month of the year and their count.
void SetMonths(const TGenkaSisanRow& row, const TAssetYear& a, TGenkaSisanResult& r) {
    if (row.ISINPSYOUKIKAN != 0) {
        r.SyoukikanStr = row.SYOUKIKANSTR;
        r.SyoukikanEnd = row.SYOUKIKANEND;
    } else {
        r.SyoukikanStr = r.SyutokuInYear ? MonthOfYear(a.kishu, r.SyutokuDate) : 1;
        r.SyoukikanEnd = r.Jyobai ? MonthOfYear(a.kishu, r.JyobaiDate) : a.y;
    }
    r.Tukisuu = std::max(0, r.SyoukikanEnd - r.SyoukikanStr + 1);
}

// The amount the rate applies to.
Amount BaseAmount(const TGenkaSisanRow& row, const TAssetYear& a) {
    const int method = row.GSHOUHOU;
    if (row.ISINPKISOKIN != 0) return row.KISOKIN;
    if (method == kHouhouTeiritu) return a.book;
    if (method == kHouhouLease) return std::max(Amount{}, row.SYUTOKIN - row.ZANKAHOSYOUGAKU);
    if (method == kHouhouTeigaku && a.oldRules)
        return engine::RoundAmount(engine::kRoundTruncate, row.SYUTOKIN * 0.9);
    return row.SYUTOKIN;
}

// The guarantee amount and the revised acquisition cost of the declining balance.
void SetGuaranteeAndRevisedCost(const TGenkaSisanRow& row, const TAssetYear& a, TGenkaSisanResult& r) {
    if (!a.oldRules && row.GSHOUHOU == kHouhouTeiritu) {
        const double hosyou = a.rates.Hosyou;
        const Amount source = row.TEIRITU200 == 1 ? row.SYUTOKUKAGAKUCHOSEI : row.SYUTOKIN;
        const int mode = a.settings.Ikkatsu == 2 ? a.settings.Hasuu : engine::kRoundTruncate;
        r.HosyouGaku = engine::RoundAmount(mode, source * hosyou);
    }
    r.KaiteiSyutoku =
        row.ISINPKAITEISYUTOKUKAGAKU != 0 ? row.KAITEISYUTOKUKAGAKU_INPUT : row.KAITEISYUTOKUKAGAKU;
    if (r.KaiteiSyutoku.isZero()) r.KaiteiSyutoku = a.book;
}

// Straight line or declining balance under the new regimes: down to a book value of one yen,
// the declining balance switching to the revised rate once the guarantee amount is reached.
Amount NewRegimeFutu(const TGenkaSisanRow& row, const TAssetYear& a, const TGenkaSisanResult& r,
                     double monthShare) {
    Amount futu = a.Yen(r.Kisokin * (r.Syouritu * monthShare));
    if (row.GSHOUHOU == kHouhouTeiritu && r.HosyouGaku > r.Kisokin * a.rates.TeirituNew) {
        const double kaitei = a.rates.Kaitei;
        futu = a.Yen(r.KaiteiSyutoku * (kaitei * monthShare));
    }
    if (a.book <= kYen) return Amount{};
    return std::min(futu, a.book - kYen);
}

// Straight line or declining balance under the old rules: down to 5 % of the cost, then (for a
// year from the new regimes on) the rest to one yen over 60 months.
Amount OldRulesFutu(const TGenkaSisanRow& row, const TAssetYear& a, const TGenkaSisanResult& r,
                    double monthShare) {
    const int m = r.Tukisuu;
    Amount futu;
    const Amount limit = row.SYUTOKIN * 0.05;
    if (a.book > limit) {
        const double share = r.NobiTaiyou ? m / 12.0 : monthShare;
        futu = a.Yen(r.Kisokin * (r.Syouritu * share));
        futu = std::min(futu, engine::RoundAmount(engine::kRoundTruncate, a.book - limit));
    } else if (a.kishu >= kOldRulesEnd && a.book > kYen) {
        futu = a.Yen((limit - kYen) * (m / 60.0));
        futu = std::min(futu, a.book - kYen);
    }
    return futu;
}

// The lease period's straight line. The register keeps the lease period in years; the method
// spreads the base over its months. The book value goes down to the residual guarantee, which is
// no part of the base, and the last instalment takes what would otherwise stay above it.
Amount LeaseFutu(const TGenkaSisanRow& row, const TAssetYear& a, const TGenkaSisanResult& r) {
    const int life = row.TAIYOUYY;
    const int leaseMonths = life * 12;
    if (leaseMonths <= 0) throw Refusal(row, "リース期間(耐用年数)が" + std::to_string(life) + "年です。");
    const Amount rest = std::max(Amount{}, a.book - std::max(Amount{}, row.ZANKAHOSYOUGAKU));
    Amount futu = std::min(a.Yen(r.Kisokin * (static_cast<double>(r.Tukisuu) / leaseMonths)), rest);
    if (r.Kisokin * (1.0 / leaseMonths) > rest - futu) futu = rest;
    return futu;
}

// The ordinary depreciation of the year by method.
Amount OrdinaryFutu(const TGenkaSisanRow& row, const TAssetYear& a, const TGenkaSisanResult& r) {
    if (row.ISINPFUTUSYOUKIN != 0) return row.FUTUSYOUKIN;
    const int method = row.GSHOUHOU;
    const int m = r.Tukisuu;
    const double monthShare = a.y > 0 ? static_cast<double>(m) / a.y : 0.0;
    if (method == kHouhouTeigaku || method == kHouhouTeiritu)
        return a.oldRules ? OldRulesFutu(row, a, r, monthShare) : NewRegimeFutu(row, a, r, monthShare);
    if (method == kHouhouKintou) {
        const int life = row.TAIYOUYY;
        if (life <= 0) throw Refusal(row, "均等償却の耐用年数が" + std::to_string(life) + "年です。");
        return std::min(a.Yen(r.Kisokin * (m / (12.0 * life))), a.book);
    }
    if (method == kHouhouIkkatsu) {
        const int months = a.settings.Ikkatsu == 2 ? 12 : a.y;
        const Amount futu = a.Yen(r.Kisokin * (months / 36.0));
        return a.book - futu < Amount::fromYen(3) ? a.book : futu;
    }
    if (method == kHouhouSyougaku) return r.SyutokuInYear ? row.SYUTOKIN : Amount{};
    if (method == kHouhouLease) return LeaseFutu(row, a, r);
    return Amount{};
}

// The register's depreciation totals, the business share and the asset's state in the year.
void SetTotalsAndState(const TGenkaSisanRow& row, const TAssetYear& a, TGenkaSisanResult& r) {
    r.WariSyoukin = row.WARISYOUKIN;
    r.SyoukinKei = row.SYOUKINKEI;
    r.MatuMisyoukin = row.MATUMISYOUKIN;
    r.JigyouWariai = row.JIGYOUWARIAI;
    r.Keihi = a.Yen(row.SYOUKINKEI * (row.JIGYOUWARIAI / 100.0));

    if (r.Jyobai) {
        r.Jyoukyou = kJyoukyouJyobai;
    } else if (r.SyutokuInYear) {
        r.Jyoukyou = kJyoukyouSyutoku;
    } else if (a.book <= kYen) {
        r.Jyoukyou = kJyoukyouSyokyakuZumi;
    }
}

}  // namespace

EGenkaSyokyakuError::EGenkaSyokyakuError(int rec, const std::string& name, const std::string& reason)
    : EStatementsError("固定資産「" + name + "」(REC " + std::to_string(rec) +
                       ")の減価償却費を計算できません。" + reason),
      rec_(rec),
      name_(name) {}

TGenkaSyokyakuSisanCalc::TGenkaSyokyakuSisanCalc(const TGenkaSettings& settings) : settings_(settings) {}

int TGenkaSyokyakuSisanCalc::CalcSisan(const TGenkaSisanRow& row, TGenkaSisanResult& r) const {
    r = TGenkaSisanResult{};
    TAssetYear a;
    a.kishu = std::floor(settings_.Kishu);
    a.kimatu = std::floor(settings_.Kimatu);
    a.settings = settings_;
    if (!PlaceInYear(row, a, r)) return 1;

    a.y = MonthIndex(a.kimatu) - MonthIndex(a.kishu) + 1;
    r.KimatuTukisuu = a.y;
    a.book = r.SyutokuInYear ? row.SYUTOKIN : row.KISYUMISYOUKIN;
    r.ToukiBo = a.book;

    r.Seido = ChooseSeido(row, a.kimatu, r.SyutokuDate);
    a.oldRules = r.Seido == TGenkaSeido::kOld;
    const TTeirituTable table =
        r.Seido == TGenkaSeido::kTeiritu200 ? TTeirituTable::k200 : TTeirituTable::k250;
    a.rates = SyokyakuRitu(table, row.TAIYOUYY);

    SetRate(row, a, r);
    SetMonths(row, a, r);
    r.Kisokin = BaseAmount(row, a);
    SetGuaranteeAndRevisedCost(row, a, r);
    r.FutuSyoukin = OrdinaryFutu(row, a, r);
    SetTotalsAndState(row, a, r);
    return 1;
}

TGenkaSyokyakuRec MakeGenkaRec(const TGenkaSisanRow& row, const TGenkaSisanResult& result) {
    TGenkaSyokyakuRec rec;
    rec.Name = row.MEISYOU;
    rec.Suryo = row.SURYO;
    rec.SyutokuDate = result.SyutokuDate;
    rec.Syutokukin = result.Syutokukin;
    rec.Kisokin = result.Kisokin;
    rec.Houhou = result.Houhou;
    rec.Taiyou = result.Taiyou;
    rec.Syouritu = Amount::fromDouble(result.Syouritu);
    rec.Tukisuu = result.Tukisuu;
    rec.FutuSyoukin = result.FutuSyoukin;
    rec.WariSyoukin = result.WariSyoukin;
    rec.SyoukinKei = result.SyoukinKei;
    rec.JigyouWariai = Amount::fromDouble(result.JigyouWariai);
    rec.Keihi = result.Keihi;
    rec.MatuMisyoukin = result.MatuMisyoukin;
    rec.Jyoukyou = result.Jyoukyou;
    rec.Tekiyo = row.TEKIYO;
    return rec;
}

TGenkaScheduleBuilder::TGenkaScheduleBuilder(const TGenkaSyokyakuSisanCalc& calc, std::size_t ordinaryRows)
    : calc_(calc) {
    if (ordinaryRows > 0) schedule_.GenkaList.reserve(ordinaryRows + 1);  // and the summary row
}

void TGenkaScheduleBuilder::Add(const TGenkaSisanRow& row) {
    // Only assets held during the year have rows; small assets only in the year they were bought.
    TGenkaSisanResult result;
    calc_.CalcSisan(row, result);
    if (!result.InYear) return;
    if (row.GSHOUHOU == kHouhouSyougaku) {
        if (result.SyutokuInYear) schedule_.SyougakuList.push_back(MakeGenkaRec(row, result));
    } else {
        schedule_.GenkaList.push_back(MakeGenkaRec(row, result));
    }
}

TGenkaSchedule TGenkaScheduleBuilder::Finish(TGenkaSyokyakuRec* genka, int room) {
    const TGenkaSettings& settings = calc_.Settings();
    TGenkaSchedule schedule = std::move(schedule_);
    if (!schedule.SyougakuList.empty()) schedule.GenkaSyougaku = 1;
    if (schedule.GenkaList.size() + static_cast<std::size_t>(schedule.GenkaSyougaku) >
        static_cast<std::size_t>(room)) {
        schedule.GenkaBessi = 1;
    }

    TGenkaSyokyakuRec summary;
    summary.Houhou = kHouhouSyougaku;
    summary.SyutokuDate = settings.Kimatu;
    summary.Tekiyo = kSyougakuTekiyo;
    for (const TGenkaSyokyakuRec& small : schedule.SyougakuList) {
        summary.Syutokukin += small.Syutokukin;
        summary.FutuSyoukin += small.FutuSyoukin;
        summary.WariSyoukin += small.WariSyoukin;
        summary.SyoukinKei += small.SyoukinKei;
        summary.Keihi += small.Keihi;
    }

    if (schedule.GenkaBessi != 0) {
        genka[0].Name = kBessiSansyou;
        if (schedule.GenkaSyougaku != 0) schedule.GenkaList.push_back(summary);
    } else {
        std::size_t printed = std::min(schedule.GenkaList.size(), static_cast<std::size_t>(room));
        std::copy_n(schedule.GenkaList.begin(), printed, genka);
        if (schedule.GenkaSyougaku != 0) genka[printed] = summary;
    }
    genka[room] = GenkaTotals(schedule);
    return schedule;
}

TGenkaSchedule ReadGenkaSchedule(const TGenkaSyokyakuSisanCalc& calc, const std::vector<TGenkaSisanRow>& rows,
                                 TGenkaSyokyakuRec* genka, int room) {
    const auto ordinary = std::count_if(
        rows.begin(), rows.end(), [](const TGenkaSisanRow& row) { return row.GSHOUHOU != kHouhouSyougaku; });
    TGenkaScheduleBuilder builder(calc, static_cast<std::size_t>(ordinary));
    for (const TGenkaSisanRow& row : rows) builder.Add(row);
    return builder.Finish(genka, room);
}

TGenkaSyokyakuRec GenkaTotals(const TGenkaSchedule& schedule) {
    return GenkaTotals(schedule.GenkaList, schedule.SyougakuList);
}

TGenkaSyokyakuRec GenkaTotals(const TGenkaSyokyakuRecArray& genkaList,
                              const TGenkaSyokyakuRecArray& syougakuList) {
    TGenkaSyokyakuRec totals;
    const auto addDepreciation = [&totals](const TGenkaSyokyakuRec& rec) {
        totals.FutuSyoukin += rec.FutuSyoukin;
        totals.WariSyoukin += rec.WariSyoukin;
        totals.SyoukinKei += rec.SyoukinKei;
        totals.Keihi += rec.Keihi;
    };
    for (const TGenkaSyokyakuRec& rec : genkaList) {
        if (rec.Houhou == kHouhouSyougaku) continue;
        totals.Syutokukin += rec.Syutokukin;
        totals.Kisokin += rec.Kisokin;
        totals.MatuMisyoukin += rec.MatuMisyoukin;
        addDepreciation(rec);
    }
    for (const TGenkaSyokyakuRec& rec : syougakuList) addDepreciation(rec);
    return totals;
}

}  // namespace karuneo::statements
