/*
 * Copies the open session's client settings into the load and computation settings. It also names
 * the profit totals through one statement in the user database's snapshot transaction.
 */
#include "engine/session_reads.h"

#include "data/data_module.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "engine/total_layout.h"

namespace karuneo::engine {

TLoadSettings LoadSettingsOf(const data::TDM& dm) {
    const data::TACCINF& a = dm.AccInf;
    TLoadSettings s;
    s.dataType = a.DATATYPE;
    s.codeType = a.CODETYPE;
    s.kaisino = a.KAISINO;
    // The cost headings are taken from GENKA_HWORD in the order 2, 3, 5, 4.
    s.costHeadings = {a.GENKA_HWORD[2], a.GENKA_HWORD[3], a.GENKA_HWORD[5], a.GENKA_HWORD[4]};
    s.totalNames = a.TotalNames;
    // Only a setting value of exactly 1 turns the offset on.
    s.billsOffset = dm.SysDef.setting(data::kSettingTegataSousai) == 1;
    s.businessType = dm.BusinessTypeLayout;
    return s;
}

TCalcSettings CalcSettingsOf(const data::TDM& dm) {
    TCalcSettings s;
    s.dataType = dm.AccInf.DATATYPE;
    s.kaisino = dm.AccInf.KAISINO;
    s.billsOffset = dm.SysDef.setting(data::kSettingTegataSousai) == 1;
    s.businessType = dm.BusinessTypeLayout;
    return s;
}

void TDbProfitNamer::NameProfits(std::vector<TProfitNameRequest>& requests) {
    // The names are read with the balances they name: in the export's reading snapshot when it
    // is active.
    db::TransactionScope scope(dm_.IBTransactionDATSS);
    try {
        db::Statement query(dm_.IBDatabaseDAT, dm_.IBTransactionDATSS);
        // One statement serves every request; each name is replaced by GetProfitName's result for
        // its code, current name and closing amount.
        for (TProfitNameRequest& r : requests)
            r.name = GetProfitName(query, r.code, r.name, r.close, kingakuPlus_);
        query.close();
        scope.commit();
    } catch (...) {
        // Names already given to earlier requests stay changed; only the transaction is rolled
        // back before the error goes on.
        scope.rollbackQuietly();
        throw;
    }
}

}  // namespace karuneo::engine
