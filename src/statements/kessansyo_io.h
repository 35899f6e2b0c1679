// Statement readers: the shared base (balance computation, lists) and the general statement reader,
// which combines the year's balances from the engine with the blue-return statement tables of the
// user database.
#pragma once

#include <string>
#include <vector>

#include "db/statement.h"
#include "engine/balance.h"
#include "statements/kessansyo_records.h"

namespace karuneo::data {
class TDM;
}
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
    bool MakeBalance();

    db::Statement Query;
    int JigyoKbn = 0;
    int ZeiKubun = 0;  // 0 tax-inclusive, 1 tax-exclusive
    int BalanceCount = 500;
    std::vector<engine::TQSORT> SortList;
    std::vector<engine::TBALANCE> BalanceList;
    TGenkaSyokyakuRecArray GenkaList;
    TGenkaSyokyakuRecArray SyougakuList;

protected:
    // Prepares `sql` on Query and opens it.
    void OpenQuery(const std::string& sql);

    data::TDM& dm_;
    db::Transaction* tr_;
};

class TIppanKessansyoIO : public TKojinKessansyoIO {
public:
    explicit TIppanKessansyoIO(data::TDM& dm);

    // Resets the record, computes the balances and loads. 1 on success, 0 after a reported failure.
    int ReadKessansyo(int mode);
    // The load proper (balances already computed). 1 on success, 0 after a reported failure; the
    // record then keeps what was read so far.
    int SelectIppan(int mode);
    void CalcIppan();
    void ReadGenka();

    TKojinKessansyoRec Rec;

private:
    void ReadHeader();
    void ReadPeriod();
    void ReadKyuyo();
    void ReadSenjyu();
    void ReadRisi();
    void ReadTidai();
    void ReadHoushu();
    void ReadNote();
    void ReadUriage();
    void ReadExterks(bool manual);
};

}  // namespace karuneo::statements
