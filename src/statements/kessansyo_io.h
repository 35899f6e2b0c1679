// The shared base of the statement readers: the year's balances from the engine, the query steps
// and the statement tables that the general, real-estate and agriculture readers have in common.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/statement.h"
#include "engine/balance.h"
#include "statements/depreciation.h"
#include "statements/kessansyo_records.h"
#include "statements/placement_common.h"

namespace karuneo::data {
class TDM;
struct TACCINF;
}  // namespace karuneo::data
namespace karuneo::db {
class Transaction;
}

namespace karuneo::statements {

class TKojinKessansyoIO {
public:
    // Binds Query to the user database and the data transaction of `dm`; presets JigyoKbn and
    // ZeiKubun from the open data set's settings.
    explicit TKojinKessansyoIO(data::TDM& dm);
    virtual ~TKojinKessansyoIO() = default;
    TKojinKessansyoIO(const TKojinKessansyoIO&) = delete;
    TKojinKessansyoIO& operator=(const TKojinKessansyoIO&) = delete;

    void SetTransaction(db::Transaction& tr);
    db::Transaction& Transaction() { return *tr_; }

    // Fills SortList and BalanceList with the whole fiscal year (periods 1 to 16). False after a
    // failure the engine has reported.
    [[nodiscard]] bool MakeBalance();

    // Why the last load failed (the error's own text), for the run that gives up on it; empty
    // after a load that succeeded.
    const std::string& FailureDetail() const { return failureDetail_; }

    db::Statement Query;
    int JigyoKbn = 0;
    int ZeiKubun = 0;  // 0 tax-inclusive, 1 tax-exclusive
    int BalanceCount = 500;
    std::vector<engine::TQSORT> SortList;
    std::vector<engine::TBALANCE> BalanceList;
    TGenkaSyokyakuRecArray GenkaList;
    TGenkaSyokyakuRecArray SyougakuList;

protected:
    // Prepares `sql` on Query, for a statement run once per parameter value.
    void PrepareQuery(const std::string& sql);
    // Prepares `sql` on Query and opens it.
    void OpenQuery(const std::string& sql);
    // Closes Query when it is open.
    void CloseQuery();

    // Resets the readers' lists and computes the balances of the year, the first step of every
    // load; `rec` is cleared for the data set. False after a failure the engine has reported.
    template <typename Record>
    [[nodiscard]] bool ResetAndMakeBalance(Record& rec) {
        ClearKessansyo(rec, AccInfo());
        GenkaList.clear();
        SyougakuList.clear();
        return MakeBalance();
    }

    // Runs a statement load: starts the data transaction when it is not active, runs `body`,
    // commits what it started. A failure is reported under `tag` with the readers' message and
    // gives 0 (the record keeps what was read so far); success gives 1.
    [[nodiscard]] int RunSelect(const char* tag, const std::function<void()>& body);

    // Runs `sql` and hands each row to `fill` with the row of `table` numbered by the Integer
    // column `keyField`; rows without room in the table are skipped.
    template <typename Table, typename Fill>
    void ReadNumberedRows(const std::string& sql, const char* keyField, Table& table, Fill fill) {
        OpenQuery(sql);
        while (Query.fetch())
            if (auto* row = table.Find(Query[keyField].asInt())) fill(Query, *row);
    }

    // Hands the rows of the open Query to `fill` with the rows of `table` from row 1 upward, in
    // the order read; rows beyond the table are skipped.
    template <typename Table, typename Fill>
    void FetchInReadOrder(Table& table, Fill fill) {
        int row = 0;
        while (Query.fetch())
            if (auto* r = table.Find(++row)) fill(Query, *r);
    }

    // Runs the prepared per-item query (parameter :ITEM) for `item`; its rows fill `table` in
    // read order.
    template <typename Table, typename Fill>
    void ReadItemRows(const char* item, Table& table, Fill fill) {
        Query.setString("ITEM", item);
        Query.open();
        FetchInReadOrder(table, fill);
        Query.close();
    }

    // The shared statement tables, each into its rows by number.
    template <int N>
    void ReadKyuyo(RowTable<TKyuyoChinginRec, N>& rows) {
        ReadNumberedRows(KyuyoSql(0), "NUMBER", rows, FillKyuyo);
    }
    template <int N>
    void ReadSenjyu(RowTable<TSenjyusyaKyuyoRec, N>& rows) {
        ReadNumberedRows(KyuyoSql(1), "NUMBER", rows, FillSenjyu);
    }
    template <int N>
    void ReadRisi(RowTable<TRisiWaribikiRec, N>& rows) {
        ReadNumberedRows(kRisiSql, "REC", rows, FillRisi);
    }
    template <int N>
    void ReadTidai(RowTable<TJidaiYachinRec, N>& rows) {
        ReadNumberedRows(kTidaiSql, "REC", rows, FillTidai);
    }
    template <int N>
    void ReadHoushu(RowTable<TZeirisiHousyuuRec, N>& rows) {
        ReadNumberedRows(kHoushuSql, "REC", rows, FillHoushu);
    }
    // Special circumstances: reading stops at the first line number beyond the table.
    template <int N>
    void ReadNote(RowTable<std::string, N>& lines) {
        OpenQuery(kNoteSql);
        while (Query.fetch()) {
            const int rec = Query["REC"].asInt();
            if (rec > N) break;
            if (std::string* line = lines.Find(rec)) *line = Query["NOTE"].asString();
        }
        CloseQuery();
    }
    // The AO_SINKOKU columns the readers take beyond the common header, of the last row read.
    struct TSinkokuRow {
        int Tegaki = 0, GyoushuKubun = 0, Hasuu = 0, KoujoKubun = 0;
        Amount Kuriire1, Kuriire2, Kuriire3, Kuriire4, Kuriire5, Koujo6, Fusairisi;
    };
    // Runs the statement header query `sql`: the hand-kept flag, the tax accountant's particulars
    // and the statement date (when one is stored) go into `header`, the rest is returned.
    TSinkokuRow ReadSinkoku(const char* sql, TKessansyoHeader& header);
    // The reserve and deduction columns of the header row that the general and the agriculture
    // statements both carry.
    template <typename Record>
    static void TakeReserveAndDeduction(const TSinkokuRow& row, Record& rec) {
        rec.GyoushuKubun = row.GyoushuKubun;
        rec.Hasuu = row.Hasuu;
        rec.Kuriire1 = row.Kuriire1;
        rec.Kuriire2 = row.Kuriire2;
        rec.Kuriire3 = row.Kuriire3;
        rec.Kuriire4 = row.Kuriire4;
        rec.Kuriire5 = row.Kuriire5;
        rec.KoujoKubun = row.KoujoKubun;
        rec.Koujo6 = row.Koujo6;
    }
    // The statement's period: the fiscal year, or the print period when the print-period switch
    // is at least `minimumSwitch` (1 for the general statement, 2 for the other two).
    void ReadPeriod(TKessansyoHeader& header, int minimumSwitch) const;
    // The header query of the real-estate and agriculture statements.
    static const char* const kSinkokuSql;

    // Every row of the statement item table, ordered by group and item number.
    std::vector<TExterksRow> ReadExterksRows();
    // The depreciation schedule from the fixed-asset register: fills GenkaList and SyougakuList
    // and the printed rows genka[0 .. room-1] (`genka` points at row 1 of the statement's table).
    // The returned schedule carries the flags; its lists have been moved into those members.
    TGenkaSchedule ReadGenkaRows(TGenkaSyokyakuRec* genka, int room);
    // The same into the statement record `rec`: its rows from Genka[1] on, at most `room`, and
    // its separate-sheet and small-asset flags.
    template <typename Record>
    void ReadGenkaRows(Record& rec, int room) {
        const TGenkaSchedule schedule = ReadGenkaRows(&rec.Genka[1], room);
        rec.GenkaBessi = schedule.GenkaBessi;
        rec.GenkaSyougaku = schedule.GenkaSyougaku;
    }

    static std::string KyuyoSql(int senjyu);
    static const char* const kRisiSql;
    static const char* const kTidaiSql;
    static const char* const kHoushuSql;
    static const char* const kNoteSql;
    static void FillKyuyo(const db::Statement& q, TKyuyoChinginRec& r);
    static void FillSenjyu(const db::Statement& q, TSenjyusyaKyuyoRec& r);
    static void FillRisi(const db::Statement& q, TRisiWaribikiRec& r);
    static void FillTidai(const db::Statement& q, TJidaiYachinRec& r);
    static void FillHoushu(const db::Statement& q, TZeirisiHousyuuRec& r);

    // The open data set's basic settings.
    const data::TACCINF& AccInfo() const;

    data::TDM& dm_;
    db::Transaction* tr_;
    std::string failureDetail_;
};

}  // namespace karuneo::statements
