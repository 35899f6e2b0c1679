// A small in-memory balance table for the engine's unit tests: the total lines of the general
// layout (named by their codes) and account lines added one by one.
#pragma once

#include <string>
#include <vector>

#include "core/amount.h"
#include "engine/balance.h"
#include "engine/total_layout.h"

namespace karuneo::engine::test {

inline Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

class BalanceTable {
public:
    explicit BalanceTable(int reportClass = kReportClassStatements) : lines(500), sort(500) {
        ClearBalances(lines, 499, sort);
        std::vector<TTotalNameRow> rows;
        for (const TTotalDef& t : GeneralTotals()) {
            TTotalNameRow r;
            r.KGROUP = t.code;
            r.ARRAYNUM = t.index;
            r.PLUSNAME = std::string("T") + t.code;
            rows.push_back(r);
        }
        ApplyTotalNames(lines, sort, rows, reportClass, kReportCodeStatements);
    }

    // Adds an account line with its opening balance and the debits and credits of one period.
    int add(const std::string& groupm2, int taishaku, Amount opening, int period = 1, Amount debit = {},
            Amount credit = {}, const std::string& bspl = "") {
        const int i = ++last;
        TBALANCE& b = lines[i];
        b.KMK.GROUPM1 = groupm2;
        b.KMK.GROUPM2 = groupm2;
        b.KMK.TAISHAKU = taishaku;
        b.KMK.BSPL = bspl.empty() ? (groupm2 < "4000" ? "B" : "P") : bspl;
        b.KAISIZAN = opening;
        b.Kar[kCurrentBase + period] += debit;
        b.Kas[kCurrentBase + period] += credit;
        b.Zan[kCurrentBase] = opening;
        for (int k = 1; k <= 16; ++k) {
            b.Net[kCurrentBase + k] = ByNature(taishaku, b.Kar[kCurrentBase + k], b.Kas[kCurrentBase + k]);
            b.Zan[kCurrentBase + k] = b.Zan[kCurrentBase + k - 1] + b.Net[kCurrentBase + k];
        }
        return i;
    }

    TBALANCE& total(const char* code) { return lines.at(TotalIndex(code)); }

    std::vector<TBALANCE> lines;
    std::vector<TQSORT> sort;
    int last = kFirstAccountLine - 1;
};

}  // namespace karuneo::engine::test
