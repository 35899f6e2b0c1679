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

}  // namespace

EGenkaSyokyakuError::EGenkaSyokyakuError(int rec, const std::string& name, const std::string& reason)
    : EStatementsError("固定資産「" + name + "」(REC " + std::to_string(rec) +
                       ")の減価償却費を計算できません。" + reason),
      rec_(rec),
      name_(name) {}

TGenkaSyokyakuSisanCalc::TGenkaSyokyakuSisanCalc(const TGenkaSettings& settings) : settings_(settings) {}

int TGenkaSyokyakuSisanCalc::CalcSisan(const TGenkaSisanRow& row, TGenkaSisanResult& r) const {
    r = TGenkaSisanResult{};
    const Date kishu = std::floor(settings_.Kishu);
    const Date kimatu = std::floor(settings_.Kimatu);
    const auto yen = [this](Amount a) { return engine::RoundAmount(settings_.Hasuu, a); };

    r.Rec = row.REC;
    r.Houhou = row.GSHOUHOU;
    r.Taiyou = row.TAIYOUYY;
    r.Syutokukin = row.SYUTOKIN;
    r.KisyuMisyoukin = row.KISYUMISYOUKIN;

    const Date acquired = std::floor(row.SYUTODATE);
    r.SyutokuDate = acquired;
    r.SyutokuInYear = acquired >= kishu && acquired <= kimatu;
    bool retiredEarlier = false;
    if (row.JYOBAI != 0) {
        Date retired = std::floor(row.GENSYODATE);
        // A retirement without a date counts as one at the year's end.
        retiredEarlier = retired != 0 && retired < kishu;
        if (retired < kishu || retired > kimatu) retired = kimatu;
        r.Jyobai = true;
        r.JyobaiDate = retired;
    }
    // An asset bought after the year or gone before it has no part in the year's schedule.
    if (acquired > kimatu || retiredEarlier) {
        r.InYear = false;
        return 1;
    }

    const int y = MonthIndex(kimatu) - MonthIndex(kishu) + 1;
    r.KimatuTukisuu = y;
    const Amount book = r.SyutokuInYear ? row.SYUTOKIN : row.KISYUMISYOUKIN;
    r.ToukiBo = book;

    // Regime and the table it reads.
    if (kimatu < kOldRulesEnd || acquired < kOldRulesEnd) {
        r.Seido = TGenkaSeido::kOld;
    } else if (acquired < k200Start) {
        r.Seido = row.TEIRITU200 == 1 ? TGenkaSeido::kTeiritu200 : TGenkaSeido::kTeiritu250;
    } else {
        r.Seido = (row.TEIRITU250 == 1 && row.TEIRITU200 != 1) ? TGenkaSeido::kTeiritu250
                                                                : TGenkaSeido::kTeiritu200;
    }
    const bool oldRules = r.Seido == TGenkaSeido::kOld;
    const TTeirituTable table = r.Seido == TGenkaSeido::kTeiritu200 ? TTeirituTable::k200 : TTeirituTable::k250;
    const int life = row.TAIYOUYY;
    const TSyokyakuRituRec rates = SyokyakuRitu(table, life);
    const int method = row.GSHOUHOU;

    // Rate.
    if (row.ISINPSYOURITU != 0) {
        r.Syouritu = row.SYOURITU;
    } else if (method == kHouhouTeigaku || method == kHouhouTeiritu) {
        double rate = 0;
        if (method == kHouhouTeigaku) {
            rate = oldRules ? rates.TeigakuOld : rates.TeigakuNew;
        } else {
            rate = oldRules ? rates.TeirituOld : rates.TeirituNew;
        }
        if (y != 12 && y > 0) {
            bool stretched = false;
            if (oldRules && method == kHouhouTeiritu) {
                const int longLife = (life * 12 + y - 1) / y;  // rounded up to whole years
                if (longLife <= kMaxTaiyou) {
                    rate = SyokyakuRitu(TTeirituTable::k250, longLife).TeirituOld;
                    stretched = true;
                    r.NobiTaiyou = true;
                }
            }
            if (!stretched) rate = ShortYearRate(rate, y);
        }
        r.Syouritu = rate;
    }

    // Depreciation months.
    if (row.ISINPSYOUKIKAN != 0) {
        r.SyoukikanStr = row.SYOUKIKANSTR;
        r.SyoukikanEnd = row.SYOUKIKANEND;
    } else {
        r.SyoukikanStr = r.SyutokuInYear ? MonthOfYear(kishu, acquired) : 1;
        r.SyoukikanEnd = r.Jyobai ? MonthOfYear(kishu, r.JyobaiDate) : y;
    }
    const int m = std::max(0, r.SyoukikanEnd - r.SyoukikanStr + 1);
    r.Tukisuu = m;

    // Base amount.
    if (row.ISINPKISOKIN != 0) {
        r.Kisokin = row.KISOKIN;
    } else if (method == kHouhouTeiritu) {
        r.Kisokin = book;
    } else if (method == kHouhouLease) {
        r.Kisokin = std::max(Amount{}, row.SYUTOKIN - row.ZANKAHOSYOUGAKU);
    } else if (method == kHouhouTeigaku && oldRules) {
        r.Kisokin = engine::RoundAmount(engine::kRoundTruncate, row.SYUTOKIN * 0.9);
    } else {
        r.Kisokin = row.SYUTOKIN;
    }
    const Amount base = r.Kisokin;

    // Guarantee amount and revised acquisition cost of the declining balance.
    if (!oldRules && method == kHouhouTeiritu) {
        const double hosyou = rates.Hosyou;
        const Amount source = row.TEIRITU200 == 1 ? row.SYUTOKUKAGAKUCHOSEI : row.SYUTOKIN;
        const int mode = settings_.Ikkatsu == 2 ? settings_.Hasuu : engine::kRoundTruncate;
        r.HosyouGaku = engine::RoundAmount(mode, source * hosyou);
    }
    r.KaiteiSyutoku =
        row.ISINPKAITEISYUTOKUKAGAKU != 0 ? row.KAITEISYUTOKUKAGAKU_INPUT : row.KAITEISYUTOKUKAGAKU;
    if (r.KaiteiSyutoku.isZero()) r.KaiteiSyutoku = book;

    // Ordinary depreciation.
    Amount futu;
    const double monthShare = y > 0 ? static_cast<double>(m) / y : 0.0;
    if (row.ISINPFUTUSYOUKIN != 0) {
        futu = row.FUTUSYOUKIN;
    } else if ((method == kHouhouTeigaku || method == kHouhouTeiritu) && !oldRules) {
        futu = yen(base * (r.Syouritu * monthShare));
        if (method == kHouhouTeiritu && r.HosyouGaku > base * rates.TeirituNew) {
            const double kaitei = rates.Kaitei;
            futu = yen(r.KaiteiSyutoku * (kaitei * monthShare));
        }
        if (book <= kYen) {
            futu = Amount{};
        } else {
            futu = std::min(futu, book - kYen);
        }
    } else if (method == kHouhouTeigaku || method == kHouhouTeiritu) {
        const Amount limit = row.SYUTOKIN * 0.05;
        if (book > limit) {
            const double share = r.NobiTaiyou ? m / 12.0 : monthShare;
            futu = yen(base * (r.Syouritu * share));
            futu = std::min(futu, engine::RoundAmount(engine::kRoundTruncate, book - limit));
        } else if (kishu >= kOldRulesEnd && book > kYen) {
            futu = yen((limit - kYen) * (m / 60.0));
            futu = std::min(futu, book - kYen);
        }
    } else if (method == kHouhouKintou) {
        if (life <= 0) throw Refusal(row, "均等償却の耐用年数が" + std::to_string(life) + "年です。");
        futu = std::min(yen(base * (m / (12.0 * life))), book);
    } else if (method == kHouhouIkkatsu) {
        const int months = settings_.Ikkatsu == 2 ? 12 : y;
        futu = yen(base * (months / 36.0));
        if (book - futu < Amount::fromYen(3)) futu = book;
    } else if (method == kHouhouSyougaku) {
        if (r.SyutokuInYear) futu = row.SYUTOKIN;
    } else if (method == kHouhouLease) {
        // The register keeps the lease period in years; the method spreads the base over its
        // months. The book value goes down to the residual guarantee, which is no part of the
        // base, and the last instalment takes what would otherwise stay above it.
        const int leaseMonths = life * 12;
        if (leaseMonths <= 0) throw Refusal(row, "リース期間(耐用年数)が" + std::to_string(life) + "年です。");
        const Amount rest = std::max(Amount{}, book - std::max(Amount{}, row.ZANKAHOSYOUGAKU));
        futu = std::min(yen(base * (static_cast<double>(m) / leaseMonths)), rest);
        if (base * (1.0 / leaseMonths) > rest - futu) futu = rest;
    }
    r.FutuSyoukin = futu;

    r.WariSyoukin = row.WARISYOUKIN;
    r.SyoukinKei = row.SYOUKINKEI;
    r.MatuMisyoukin = row.MATUMISYOUKIN;
    r.JigyouWariai = row.JIGYOUWARIAI;
    r.Keihi = yen(row.SYOUKINKEI * (row.JIGYOUWARIAI / 100.0));

    if (r.Jyobai) {
        r.Jyoukyou = kJyoukyouJyobai;
    } else if (r.SyutokuInYear) {
        r.Jyoukyou = kJyoukyouSyutoku;
    } else if (book <= kYen) {
        r.Jyoukyou = kJyoukyouSyoukyakuZumi;
    }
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

TGenkaSyokyakuRec GenkaTotals(const TGenkaSyokyakuRecArray& genkaList, const TGenkaSyokyakuRecArray& syougakuList) {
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
