/*
 * Holds the general layout's fixed tables (totals, cascade steps, heading styles), answers index
 * lookups on them, and puts the names read from ACCTOTALNAME onto the total lines.
 * ReadTotalNameRows fetches the rows in KGROUP order. ApplyTotalNames writes them onto lines below
 * kFirstAccountLine and onto the matching entries of the parallel sort array. GetProfitName reads
 * one total's name columns and picks the name by the sign of an amount.
 */
#include "engine/total_layout.h"

#include <algorithm>
#include <map>

#include "db/statement.h"

namespace karuneo::engine {

namespace {

// clang-format off
const std::vector<TTotalDef> kGeneralTotals = {
    // code   index  collects GROUPM2 strictly between
    {"1120",  1,    "1000", "1120"},
    {"1180",  2,    "1120", "1180"},
    {"1280",  3,    "1180", "1280"},
    {"1380",  4,    "1280", "1380"},
    {"1390",  5,    "1380", "1390"},
    {"1580",  6,    "1390", "1580"},
    {"1680",  7,    "1580", "1680"},
    {"1780",  8,    "1680", "1780"},
    {"1790",  9,    "1780", "1790"},
    {"1880", 10,    "1790", "1880"},
    {"1900", 11,    "1880", "1900"},
    {"2180", 12,    "1900", "2180"},
    {"2280", 13,    "2180", "2280"},
    {"2380", 14,    "2280", "2380"},
    {"2800", 15,    "2380", "2800"},
    {"3180", 16,    "2800", "3180"},
    {"3210", 17,    "3180", "3210"},
    {"3270", 18,    "3210", "3270"},
    {"3280", 19,    "3270", "3280"},
    {"3310", 20,    "3280", "3310"},
    {"3330", 21,    "3310", "3330"},
    {"3380", 22,    nullptr, nullptr},
    {"3480", 23,    "3380", "3480"},
    {"3580", 24,    "3480", "3580"},
    {"3680", 25,    "3580", "3680"},
    {"3800", 26,    "3680", "3800"},
    {"3900", 27,    "3800", "3900"},
    {"4800", 28,    "3900", "4800"},
    {"5250", 29,    "4800", "5250"},
    {"5400", 30,    "5250", "5400"},
    {"5580", 31,    "5400", "5580"},
    {"5680", 32,    "5580", "5680"},
    {"5688", 46,    "5680", "5688"},
    {"5780", 33,    "5688", "5780"},
    {"5830", 34,    "5780", "5830"},
    {"5880", 35,    nullptr, nullptr},
    {"5900", 36,    "5800", "5900"},  // 5801..5829 went to 5830 above: 5830..5899 land here
    {"6180", 37,    "5900", "6180"},
    {"6200", 38,    "6180", "6200"},
    {"7180", 39,    "6200", "7180"},
    {"7280", 40,    "7180", "7280"},
    {"7300", 41,    "7280", "7300"},
    {"8180", 42,    "7300", "8180"},
    {"8280", 43,    "8180", "8280"},
    {"8290", 44,    "8280", "8290"},
    {"8400", 45,    "8290", "8400"},
};

// The steps run in order, and each reads totals already formed: 1180 (its own lines plus 1120)
// comes before 1390 = 1180 + 1280 + 1380, and 1390 and 1790 come before 1900. A term naming the
// target itself brings in the lines the target collected.
const std::vector<TCascadeStep> kBeforeCapital = {
    {"1180", {{+1, "1180"}, {+1, "1120"}}},
    {"1390", {{+1, "1180"}, {+1, "1280"}, {+1, "1380"}}},
    {"1790", {{+1, "1580"}, {+1, "1680"}, {+1, "1780"}}},
    {"1900", {{+1, "1390"}, {+1, "1790"}, {+1, "1880"}}},
    {"2800", {{+1, "2180"}, {+1, "2280"}, {+1, "2380"}}},
    {"3280", {{+1, "3210"}, {+1, "3270"}}},
};

// Order matters here too: 5400 reads 5250 while it still holds its collected lines, and only
// afterwards does 5250 take the value of 5880. In the profit steps, a minus term on the target
// subtracts its own lines, so 5900 = 4800 − 5400 − its own lines.
const std::vector<TCascadeStep> kAfterCapital = {
    {"3900", {{+1, "2800"}, {+1, "3800"}}},
    {"5880", {{+1, "5580"}, {+1, "5680"}, {+1, "5688"}, {+1, "5780"}, {+1, "5830"}}},
    {"5400", {{+1, "5250"}, {+1, "5880"}, {+1, "5400"}}},
    {"5250", {{+1, "5880"}}},
    // Each profit total also collects the lines of its own range (5900: 5830-5899 and so on),
    // which no other total holds. They enter as 8400's own lines do, so that nothing booked
    // there is lost when the formula replaces what was collected.
    {"5900", {{+1, "4800"}, {-1, "5400"}, {-1, "5900"}}, true},
    {"6200", {{+1, "5900"}, {-1, "6180"}, {-1, "6200"}}, true},
    {"7300", {{+1, "6200"}, {+1, "7180"}, {-1, "7280"}, {-1, "7300"}}, true},
    {"8290", {{+1, "7300"}, {+1, "8180"}, {-1, "8280"}, {-1, "8290"}}, true},
    {"8400", {{+1, "8290"}, {-1, "8400"}}, true},
};

// Financial-statement headings: wrapped in 【】, in （）, or used as they are.
const std::vector<int> kBracketHeadings = {5, 9, 10, 12, 13, 14, 23, 24, 25, 28, 30, 31, 32, 33, 37, 39, 40, 42, 43, 46};
// Indexes 6 to 8 (1580, 1680, 1780) take full-width parentheses, and 19 (3280) and 22 (3380) take
// the bare text. Any other total keeps PLUSNAME, even on the statements.
const std::vector<int> kParenHeadings = {6, 7, 8};
const std::vector<int> kPlainHeadings = {19, 22};
// clang-format on

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

const std::vector<TTotalDef>& GeneralTotals() { return kGeneralTotals; }
const std::vector<TCascadeStep>& CascadeBeforeCapital() { return kBeforeCapital; }
const std::vector<TCascadeStep>& CascadeAfterCapital() { return kAfterCapital; }

// Linear search; each code appears once in the table, so the first match is the only one.
int TotalIndex(const std::string& code) {
    for (const TTotalDef& t : kGeneralTotals)
        if (code == t.code) return t.index;
    return -1;
}

// A std::string compared with a const char* compares bytes, which for four-digit codes is numeric
// order. GROUPM2 "5810" falls in 5830's range (5780, 5830) before the 5900 row is reached. "5850"
// reaches 5900's range (5800, 5900). A code equal to a bound, such as "1120", lies in no range and
// gives -1.
int CollectingTotalIndex(const std::string& groupm2) {
    for (const TTotalDef& t : kGeneralTotals) {
        if (t.lower == nullptr) continue;
        if (groupm2 > t.lower && groupm2 < t.upper) return t.index;
    }
    return -1;
}

void ApplyTotalNames(std::vector<TBALANCE>& lines, std::vector<TQSORT>& sort,
                     const std::vector<TTotalNameRow>& rows, int reportClass, int reportCode) {
    const bool statements = reportCode == kReportCodeStatements || reportCode == kReportCodeTwoYear;
    for (const TTotalNameRow& row : rows) {
        const int n = row.ARRAYNUM;
        // Only total lines are named: indexes from kFirstAccountLine on belong to account lines,
        // and a negative or too large ARRAYNUM is dropped.
        if (n < 0 || n >= kFirstAccountLine || n >= static_cast<int>(lines.size())) continue;
        TKMKREC& k = lines[n].KMK;
        // The total carries its KGROUP as both group codes and has no account code. When several
        // rows share an ARRAYNUM, the one latest in KGROUP order sets the name.
        k.GROUPM1 = row.KGROUP;
        k.GROUPM2 = row.KGROUP;
        k.KCODE.clear();
        k.KNAME = row.PLUSNAME;
        // Headings replace PLUSNAME only on the statement and two-year reports, and only when the
        // row sets KESSAN_USE to 1.
        if (statements && row.KESSAN_USE == 1) {
            if (Contains(kBracketHeadings, n)) {
                k.KNAME = "【" + row.KESSAN_TEXT + "】";
            } else if (Contains(kParenHeadings, n)) {
                k.KNAME = "（" + row.KESSAN_TEXT + "）";
            } else if (Contains(kPlainHeadings, n)) {
                k.KNAME = row.KESSAN_TEXT;
            }
        }
        // KESKUBUN 0 puts the total into every report class. A total of another class is named but
        // keeps its cleared sort entry. A KGROUP below "4000" in byte order marks the line B; from
        // "4000" on it is marked P.
        if (row.KESKUBUN == 0 || row.KESKUBUN == reportClass) {
            // A string of its own moved in: GCC 12 takes an assignment from one of two literals
            // for an overlapping copy (-Wrestrict).
            k.BSPL = std::string(row.KGROUP < "4000" ? "B" : "P");
            sort[n].key = row.KGROUP;
            sort[n].index = n;
        }
    }
    // This runs after the rows, so 5250 always shows the name of 5880, whatever its own row gave
    // it.
    const int i5250 = TotalIndex("5250");
    const int i5880 = TotalIndex("5880");
    lines[i5250].KMK.KNAME = lines[i5880].KMK.KNAME;

    if (reportClass == kReportClassStatements) {
        // The statements show current assets as one block: the three sub-totals stay in the
        // computation but never appear.
        for (const char* code : {"1180", "1280", "1380"}) {
            const int i = TotalIndex(code);
            sort[i].key = kEmptySortKey;
            lines[i].KMK.GROUPM1.clear();
            lines[i].KMK.GROUPM2.clear();
        }
    }
}

// Every row is taken, whatever its ARRAYNUM or KESKUBUN. ApplyTotalNames does the filtering and
// relies on this KGROUP order to decide which duplicate wins.
std::vector<TTotalNameRow> ReadTotalNameRows(db::Statement& query) {
    query.setSql("SELECT * FROM ACCTOTALNAME ORDER BY KGROUP ");
    query.open();
    std::vector<TTotalNameRow> rows;
    while (query.fetch()) {
        TTotalNameRow r;
        r.KGROUP = query["KGROUP"].asString();
        r.KESKUBUN = query["KESKUBUN"].asInt();
        r.ARRAYNUM = query["ARRAYNUM"].asInt();
        r.PLUSNAME = query["PLUSNAME"].asString();
        r.MINUSNAME = query["MINUSNAME"].asString();
        r.MODIFY = query["MODIFY"].asInt();
        r.KESSAN_TEXT = query["KESSAN_TEXT"].asString();
        r.KESSAN_USE = query["KESSAN_USE"].asInt();
        rows.push_back(std::move(r));
    }
    return rows;
}

void LoadTotalNames(db::Statement& query, std::vector<TBALANCE>& lines, std::vector<TQSORT>& sort,
                    int reportClass, int reportCode) {
    ApplyTotalNames(lines, sort, ReadTotalNameRows(query), reportClass, reportCode);
}

// A zero amount counts as plus. Example: MODIFY 1, amount −300 and kingakuPlus true give MINUSNAME
// + "金額". With any other MODIFY the flag is ignored.
std::string ProfitName(const std::optional<TProfitNameRow>& row, const std::string& currentName,
                       Amount amount, bool kingakuPlus) {
    if (!row) return currentName;
    if (row->MODIFY != 1) return row->PLUSNAME;
    std::string name = amount >= Amount() ? row->PLUSNAME : row->MINUSNAME;
    if (kingakuPlus) name += "金額";
    return name;
}

std::string GetProfitName(db::Statement& query, const std::string& totalCode, const std::string& currentName,
                          Amount amount, bool kingakuPlus) {
    static constexpr const char* kSql =
        "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (KGROUP=:KGROUP)";
    // The SQL is set only when the statement holds a different text, so calls for one total after
    // another change only the parameter.
    if (query.sql() != kSql) query.setSql(kSql);
    query.setString("KGROUP", totalCode);
    query.open();
    std::optional<TProfitNameRow> row;
    // If several rows share the code, the last one fetched wins. No row leaves `row` empty, and
    // the current name stands.
    while (query.fetch()) {
        row = TProfitNameRow{query["PLUSNAME"].asString(), query["MINUSNAME"].asString(),
                             query["MODIFY"].asInt()};
    }
    return ProfitName(row, currentName, amount, kingakuPlus);
}

}  // namespace karuneo::engine
