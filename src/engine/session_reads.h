// What the engine takes from a data-set session: the client settings its load and computation
// depend on, and the names of the profit totals read from the user database.
#pragma once

#include <vector>

#include "engine/balance_calc.h"
#include "engine/trial_balance.h"

namespace karuneo::data {
class TDM;
}

namespace karuneo::engine {

// The settings of the session's open client (its basic settings and the operator's settings).
TLoadSettings LoadSettingsOf(const data::TDM& dm);
TCalcSettings CalcSettingsOf(const data::TDM& dm);

// Names the profit totals from ACCTOTALNAME of the open user database, in its default
// transaction (started when not active, committed when started here). A database error rolls back
// what was started here and is passed on to the caller, which reports it.
class TDbProfitNamer final : public TProfitNamer {
public:
    TDbProfitNamer(data::TDM& dm, bool kingakuPlus) : dm_(dm), kingakuPlus_(kingakuPlus) {}
    void NameProfits(std::vector<TProfitNameRequest>& requests) override;

private:
    data::TDM& dm_;
    bool kingakuPlus_;
};

}  // namespace karuneo::engine
