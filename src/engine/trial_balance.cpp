/*
 * Builds the trial balance behind the financial statements in two parallel arrays: `lines` holds
 * each total and account line's balances, and `sort` holds the key and line index that give their
 * printed order. LoadTrialBalance refuses layouts it cannot build, then works inside one snapshot
 * transaction. There it clears the arrays, names the totals, reads the stored procedure's rows
 * into a cached vector, and copies each row onto a line from kFirstAccountLine with running
 * balances per period. Next it gives the statement totals their fixed keys and sorts the filled
 * part. That order is required: FillBalanceRows adds onto cleared lines, and the sort must see
 * every key; on any failure the cache is dropped and the transaction rolled back.
 */
#include "engine/trial_balance.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "data/acc_info.h"
#include "data/data_module.h"
#include "data/settings.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "engine/calendar.h"
#include "engine/load_cache.h"
#include "engine/opening_checks.h"
#include "engine/total_layout.h"

namespace karuneo::engine {

namespace {

// %2.2d pads to at least two digits: ("KAR", 3) gives "KAR03", and ("4100", 5) gives the sort key
// "410005".
std::string TwoDigits(const char* prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%2.2d", prefix, n);
    return buf;
}

// Moves of a statement group between the operating and non-operating sections by the statement
// line number, per code type: lines from `from` on are non-operating.
struct GroupMove {
    int codeType;
    int from;     // first non-operating line
    bool income;  // whether income lines (4100 / 7100) move too
};
constexpr GroupMove kGroupMoves[] = {
    {1, 98, true},
    {2, 64, false},
    {4, 79, true},
};

// The statement layout's keys of total lines.
struct Rekey {
    const char* code;
    const char* key;
    const char* otherOf;  // name: "その他" + the name of this total
};
// clang-format off
const Rekey kStatementKeys[] = {
    {"1390", "110/", nullptr}, {"1790", "140-", nullptr}, {"1580", "140/", nullptr},
    {"1680", "160/", nullptr}, {"1780", "170/", nullptr}, {"1880", "180/", nullptr},
    {"2180", "210/", nullptr}, {"2280", "220/", nullptr}, {"2380", "230/", nullptr},
    {"3480", "310/", nullptr}, {"3280", "320/", nullptr}, {"3270", "322/", "3280"},
    {"3380", "330/", nullptr}, {"3330", "332/", "3380"}, {"3580", "350/", nullptr},
    {"3680", "360/", nullptr}, {"4800", "410/", nullptr}, {"5400", "510/", nullptr},
    {"6180", "610/", nullptr}, {"7180", "710/", nullptr}, {"7280", "720/", nullptr},
    {"8180", "810/", nullptr}, {"8280", "820/", nullptr},
};
// Cost totals: key and the index into TLoadSettings::costHeadings.
const struct { const char* code; const char* key; int heading; } kCostKeys[] = {
    {"5580", "551/", 0}, {"5680", "560/", 1}, {"5688", "565/", 2}, {"5780", "570/", 3},
};
// clang-format on

void TakeOwnCode(std::vector<TBALANCE>& lines, const char* code) {
    // Gives a total its own code as both group codes and marks it B; RekeyStatementTotals uses it
    // on 3270, 3330 and 3680.
    TKMKREC& k = lines[TotalIndex(code)].KMK;
    k.GROUPM1 = code;
    k.GROUPM2 = code;
    k.BSPL = "B";
}

}  // namespace

// Resolves each column position once, so every fetched row is read by index. A missing column
// throws EDatabaseError with its name; the period columns are KAR01..KAR16 and KAS01..KAS16.
TSourceColumns TSourceColumns::Of(db::Statement& query) {
    auto col = [&](const std::string& name) {
        auto i = query.findField(name);
        if (!i) throw db::EDatabaseError("SP_SISANHYO_KESSAN: column " + name + " missing");
        return *i;
    };
    TSourceColumns c;
    c.GROUPM1 = col("GROUPM1");
    c.GROUPM2 = col("GROUPM2");
    c.MSTREC = col("MSTREC");
    c.SUBREC = col("SUBREC");
    c.USERCODE = col("USERCODE");
    c.KCODE = col("KCODE");
    c.KNAME = col("KNAME");
    c.BSPL = col("BSPL");
    c.TAISHAKU = col("TAISHAKU");
    c.KAISIZAN = col("KAISIZAN");
    for (int n = 1; n <= 16; ++n) {
        c.KAR[n] = col(TwoDigits("KAR", n));
        c.KAS[n] = col(TwoDigits("KAS", n));
    }
    return c;
}

std::vector<TSourceRow> ReadBalanceSource(db::Statement& query, int taxMode, int previousYear, bool twoYear,
                                          int periodsBefore) {
    // The SQL is set before the columns are resolved against it.
    query.setSql(kBalanceSourceSql);
    std::vector<TSourceRow> rows;
    ReadBalanceSourceInto(query, TSourceColumns::Of(query), taxMode, previousYear, twoYear, periodsBefore,
                          rows);
    return rows;
}

void ReadBalanceSourceInto(db::Statement& query, const TSourceColumns& c, int taxMode, int previousYear,
                           bool twoYear, int periodsBefore, std::vector<TSourceRow>& rows) {
    // ZENTAX is 1 when a previous year is asked for and −1 otherwise.
    query.setInt("TAX", taxMode);
    query.setInt("ZENTAX", previousYear > 0 ? 1 : -1);
    query.open();
    auto col = [&](const std::string& name) {
        auto i = query.findField(name);
        if (!i) throw db::EDatabaseError("SP_SISANHYO_KESSAN: column " + name + " missing");
        return *i;
    };
    // Optional columns are resolved only for the loads that need them: KISHU1 and ZANM00..ZANM15
    // for two years, and KISHU0 and ZANP01 up to ZANPn (n at most 15) for periods before the
    // start.
    std::array<unsigned, 16> cZanm{}, cZanp{};
    unsigned cKishu1 = 0, cKishu0 = 0;
    if (twoYear) {
        cKishu1 = col("KISHU1");
        for (int n = 0; n <= 15; ++n) cZanm[n] = col(TwoDigits("ZANM", n));
    }
    if (periodsBefore > 0) {
        cKishu0 = col("KISHU0");
        for (int j = 1; j <= periodsBefore && j <= 15; ++j) cZanp[j] = col(TwoDigits("ZANP", j));
    }
    std::size_t count = 0;
    while (query.fetch()) {
        // Rows are reused across loads. The vector grows only past the rows it already has, and
        // the resize below drops any rows left from a longer earlier load.
        if (count == rows.size()) rows.emplace_back();
        TSourceRow& r = rows[count++];
        r.GROUPM1 = query.field(c.GROUPM1).asString();
        r.GROUPM2 = query.field(c.GROUPM2).asString();
        r.MSTREC = query.field(c.MSTREC).asInt();
        r.SUBREC = query.field(c.SUBREC).asInt();
        r.USERCODE = query.field(c.USERCODE).asString();
        r.KCODE = query.field(c.KCODE).asString();
        r.KNAME = query.field(c.KNAME).asString();
        r.BSPL = query.field(c.BSPL).asString();
        r.TAISHAKU = query.field(c.TAISHAKU).asInt();
        r.KAISIZAN = query.field(c.KAISIZAN).asAmount();
        for (int n = 1; n <= 16; ++n) {
            r.KAR[n] = query.field(c.KAR[n]).asAmount();
            r.KAS[n] = query.field(c.KAS[n]).asAmount();
        }
        // A reused row must not keep what an earlier load of another kind left in it.
        r.KISHU1 = twoYear ? query.field(cKishu1).asAmount() : Amount();
        for (int n = 0; n <= 15; ++n) r.ZANM[n] = twoYear ? query.field(cZanm[n]).asAmount() : Amount();
        r.KISHU0 = periodsBefore > 0 ? query.field(cKishu0).asAmount() : Amount();
        for (int j = 0; j <= 15; ++j) {
            // ZANP[0] and every period past periodsBefore stay zero.
            r.ZANP[j] = periodsBefore > 0 && j >= 1 && j <= periodsBefore ? query.field(cZanp[j]).asAmount()
                                                                          : Amount();
        }
    }
    rows.resize(count);
}

std::string StatementSortKey(std::string& groupm1, int mstrec, int subrec, const TLoadSettings& settings) {
    if (settings.dataType == 2) {
        for (const GroupMove& m : kGroupMoves) {
            if (m.codeType != settings.codeType) continue;
            if (m.income && groupm1 == "4100" && mstrec >= m.from) groupm1 = "7100";
            if (groupm1 == "6100" && mstrec >= m.from) groupm1 = "7200";
            if (m.income && groupm1 == "7100" && mstrec < m.from) groupm1 = "4100";
            if (groupm1 == "7200" && mstrec < m.from) groupm1 = "6100";
        }
    }
    return TwoDigits(groupm1.c_str(), subrec);
}

int FillBalanceRows(std::vector<TBALANCE>& lines, int lastLine, std::vector<TQSORT>& sort,
                    const std::vector<TSourceRow>& rows, int reportCode, const TLoadSettings& settings) {
    const int periodsBefore = settings.kaisino > 1 ? PeriodsBeforeStart(settings.kaisino) : 0;
    int line = kFirstAccountLine - 1;
    for (const TSourceRow& r : rows) {
        // Group 9900 rows are skipped and take no line.
        if (r.GROUPM1 == "9900") continue;
        // Throws before writing past lastLine or past the sort array; the message gives lastLine +
        // 1 as the limit.
        if (line + 1 > lastLine || line + 1 >= static_cast<int>(sort.size())) {
            throw std::length_error("試算表の行数が上限(" + std::to_string(lastLine + 1) + ")を超えました。");
        }
        TBALANCE& b = lines[++line];
        TKMKREC& k = b.KMK;
        k.GROUPM1 = r.GROUPM1;
        k.GROUPM2 = r.GROUPM2;
        k.USERCODE = r.USERCODE;
        k.KCODE = r.KCODE;
        k.KNAME = r.KNAME;
        k.BSPL = r.BSPL;
        k.TAISHAKU = r.TAISHAKU;
        b.MSTREC = r.MSTREC;
        b.SUBREC = r.SUBREC;

        // The lines were cleared beforehand, so adding equals copying.
        b.KAISIZAN += r.KAISIZAN;
        b.KAISIZAN2 = b.KAISIZAN;
        for (int n = 1; n <= 16; ++n) {
            b.Kar[kCurrentBase + n] += r.KAR[n];
            b.Kas[kCurrentBase + n] += r.KAS[n];
        }
        // Zan is the running balance from the opening, and Net is each period's movement by the
        // account's side. Example: an opening of 1000 and a period-1 net of 200 give a period-1
        // Zan of 1200.
        b.Net[kCurrentBase] = b.Zan[kCurrentBase] = b.KAISIZAN;
        for (int k2 = 1; k2 <= 16; ++k2) {
            const int e = kCurrentBase + k2;
            b.Net[e] = ByNature(k.TAISHAKU, b.Kar[e], b.Kas[e]);
            b.Zan[e] = b.Zan[e - 1] + b.Net[e];
        }
        if (reportCode == kReportCodeTwoYear) {
            // The previous-year columns come in reverse: period 1 takes ZANM15, period 16 takes
            // ZANM00, and the running balance starts from KISHU1.
            for (int p = 1; p <= 16; ++p) b.Net[kPreviousBase + p] = r.ZANM[16 - p];
            b.Zan[kPreviousBase + 1] = r.KISHU1 + r.ZANM[15];
            for (int p = 2; p <= 16; ++p)
                b.Zan[kPreviousBase + p] = b.Zan[kPreviousBase + p - 1] + b.Net[kPreviousBase + p];
        }
        if (periodsBefore > 0) {
            b.KISHU0 = r.KISHU0;
            // For periods before the start, the ZANP values replace the movements of periods 1 up
            // to periodsBefore (at most 15), and those balances are rebuilt from KISHU0.
            for (int j = 1; j <= periodsBefore && j <= 15; ++j) b.Net[kCurrentBase + j] = r.ZANP[j];
            b.Zan[kCurrentBase + 1] = r.KISHU0 + r.ZANP[1];
            for (int j = 2; j <= periodsBefore && j <= 15; ++j)
                b.Zan[kCurrentBase + j] = b.Zan[kCurrentBase + j - 1] + r.ZANP[j];
        }
        sort[line].index = line;
        sort[line].key = StatementSortKey(k.GROUPM1, b.MSTREC, b.SUBREC, settings);
    }
    // Returns kFirstAccountLine − 1 when no row was filled.
    return line;
}

void RekeyStatementTotals(std::vector<TBALANCE>& lines, std::vector<TQSORT>& sort, int reportCode,
                          const TLoadSettings& settings) {
    // '/' sorts just below the digits, so key "140/" precedes every account key that starts with
    // "140" and a digit, heading that block. "140-" sorts before "140/".
    if (reportCode == kReportCodeStatements || reportCode == kReportCodeTwoYear) {
        const bool twoYear = reportCode == kReportCodeTwoYear;
        for (const Rekey& r : kStatementKeys) {
            const std::string code = r.code;
            // Two-year reports leave 3270 and 3330 as ApplyTotalNames set them.
            if (twoYear && (code == "3270" || code == "3330")) continue;
            const int i = TotalIndex(code);
            sort[i].key = r.key;
            sort[i].index = i;
            // 3270 is named "その他" + the name of 3280, and 3330 "その他" + the name of 3380.
            if (r.otherOf != nullptr) lines[i].KMK.KNAME = "その他" + lines[TotalIndex(r.otherOf)].KMK.KNAME;
        }
        for (const auto& c : kCostKeys) {
            const int i = TotalIndex(c.code);
            sort[i].key = c.key;
            sort[i].index = i;
            lines[i].KMK.KNAME = "【" + settings.costHeadings[c.heading] + "】";
        }
        if (!twoYear) {
            TakeOwnCode(lines, "3270");
            TakeOwnCode(lines, "3330");
        }
        TakeOwnCode(lines, "3680");
    } else if (reportCode == kReportCodeFixedForm) {
        for (const auto& c : kCostKeys) {
            // The fixed form names the cost totals from settings.totalNames, with an empty name
            // for a code not in the map, and rekeys only 3680.
            auto it = settings.totalNames.find(c.code);
            lines[TotalIndex(c.code)].KMK.KNAME =
                it != settings.totalNames.end() ? it->second : std::string();
        }
        const int i = TotalIndex("3680");
        sort[i].key = "360/";
        sort[i].index = i;
        TakeOwnCode(lines, "3680");
    }
}

void SortBalanceKeys(std::vector<TQSORT>& sort, int first, int last) {
    // Quicksort on the keys over inclusive bounds; equal keys end up in no set order. The pivot is
    // copied because swaps may move its element.
    while (first < last) {
        int i = first;
        int j = last;
        const std::string pivot = sort[(first + last) / 2].key;
        do {
            while (sort[i].key < pivot) ++i;
            while (pivot < sort[j].key) --j;
            if (i <= j) {
                std::swap(sort[i], sort[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurse into the smaller part and loop on the larger, so that the depth stays small.
        if (j - first < last - i) {
            if (first < j) SortBalanceKeys(sort, first, j);
            first = i;
        } else {
            if (i < last) SortBalanceKeys(sort, i, last);
            last = j;
        }
    }
}

void LoadTrialBalance(data::TDM& dm, std::vector<TBALANCE>& lines, int lastLine, std::vector<TQSORT>& sort,
                      int lastEntry, const TReportParams& params, const TLoadSettings& settings,
                      TBalanceLoad* result) {
    // Each refusal throws ENotSupported before the transaction begins, leaving the arrays
    // untouched.
    if (settings.businessType) throw ENotSupported("医療法人データの試算表には対応していません。");
    if (params.form != kFormStatements) {
        throw ENotSupported("試算表の帳票区分(" + std::to_string(params.form) +
                            ")には対応していません。決算書のみ作成できます。");
    }
    if (params.scope != kScopeWhole) {
        throw ENotSupported("試算表の集計範囲(" + std::to_string(params.scope) +
                            ")には対応していません。全体のみ集計できます。");
    }
    if (params.reportCode != kReportCodeStatements && params.reportCode != kReportCodeFixedForm &&
        params.reportCode != kReportCodeTwoYear) {
        throw ENotSupported("試算表の帳票コード(" + std::to_string(params.reportCode) +
                            ")には対応していません。");
    }
    if (settings.dataType == 1 && settings.billsOffset) {
        throw ENotSupported("決算書の手形相殺には対応していません。");
    }
    // Requires kFirstAccountLine ≤ lastLine ≤ lastEntry, with both inside their arrays.
    if (lastLine >= static_cast<int>(lines.size()) || lastEntry >= static_cast<int>(sort.size()) ||
        lastLine < kFirstAccountLine || lastEntry < lastLine) {
        throw std::out_of_range("LoadTrialBalance: array bounds do not match the balance table");
    }

    // Inside an export's reading phase the snapshot is already active and the load reads in it,
    // so the balances and the schedules read after them see one state of the books; alone, the
    // load takes a snapshot of its own.
    db::Transaction& tr = dm.IBTransactionDATSS;
    db::TransactionScope scope(tr);
    try {
        // The statements bound to the snapshot transaction (made by CreateAccQuery with the tag
        // "ACCDAT") are kept between loads on this connection.
        TBalanceLoadCache& cache = TBalanceLoadCache::For(dm);

        ClearBalances(lines, lastLine, sort);
        // Sort entries past the balance lines get the empty key and their own index.
        for (int i = lastLine + 1; i <= lastEntry; ++i) sort[i] = TQSORT{kEmptySortKey, i};
        ApplyTotalNames(lines, sort, cache.TotalNames(), params.reportClass, params.reportCode);
        // Computed the same way as in FillBalanceRows, so the columns read and the periods filled
        // agree.
        const int periodsBefore = settings.kaisino > 1 ? PeriodsBeforeStart(settings.kaisino) : 0;
        std::vector<TSourceRow>& rows = cache.SourceRows();
        ReadBalanceSourceInto(cache.SourceQuery(), cache.SourceColumns(), params.taxMode, params.previousYear,
                              params.reportCode == kReportCodeTwoYear, periodsBefore, rows);
        // Books begun during the year are made whole from their openings; what the stored data
        // cannot give that way is said, not left to look complete.
        for (std::string& note : OpeningDetailNotes(rows, periodsBefore)) dm.Warnings.Add(std::move(note));
        // Notes are added to dm.Warnings without stopping the load.
        if (params.taxMode == 1) {
            if (auto note = CheckCarriedTax(dm.IBDatabaseDAT, tr, periodsBefore))
                dm.Warnings.Add(std::move(*note));
        }
        const int last = FillBalanceRows(lines, lastLine, sort, rows, params.reportCode, settings);
        RekeyStatementTotals(lines, sort, params.reportCode, settings);

        TBalanceLoad load;
        load.lastFilled = last;
        // For data type 1, the period movements of a line with GROUPM2 3340 are returned as
        // retained earnings; if several such lines exist, the last one's values stand.
        if (settings.dataType == 1) {
            for (int i = kFirstAccountLine; i <= last; ++i) {
                if (lines[i].KMK.GROUPM2 != "3340") continue;
                for (int k = 1; k <= 16; ++k) load.retainedEarnings[k] = lines[i].Net[kCurrentBase + k];
            }
        }
        // Only entries 0 to last are sorted; those past last keep their empty keys.
        SortBalanceKeys(sort, 0, last);
        // The result is written only after the commit, so a failed load leaves *result untouched.
        scope.commit();
        if (result != nullptr) *result = load;
    } catch (...) {
        // The cached statements and rows are dropped so the next load builds them afresh; then the
        // error passes on to the caller.
        TBalanceLoadCache::Forget(dm);
        scope.rollbackQuietly();
        throw;
    }
}

void LoadKessanBalance(data::TDM& dm, std::vector<TBALANCE>& lines, int lastLine, std::vector<TQSORT>& sort,
                       int previousYear, int jigyoKbn, int taxMode, int selector, int lastEntry,
                       const TLoadSettings& settings, TBalanceLoad* result) {
    (void)jigyoKbn;  // only the business-type layout divides by business, and it is refused
    TReportParams p;
    p.form = kFormStatements;
    p.reportClass = kReportClassStatements;
    // Selectors 1, 2 and 3 give report codes 10, 20 and 30; LoadTrialBalance refuses any other
    // selector.
    p.reportCode = selector * 10;
    p.taxMode = taxMode;
    p.previousYear = previousYear;
    LoadTrialBalance(dm, lines, lastLine, sort, lastEntry, p, settings, result);
}

}  // namespace karuneo::engine
