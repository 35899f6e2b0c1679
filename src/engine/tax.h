// Consumption-tax codes, rates and checks, and the whole-yen rounding shared with the statements.
#pragma once

#include <string>

#include "core/amount.h"
#include "core/date.h"

namespace karuneo::engine {

// Rounding modes of the basic settings (TAXU_HASUU, TAXH_HASUU).
inline constexpr int kRoundTruncate = 0;
inline constexpr int kRoundHalfAway = 1;
inline constexpr int kRoundUp = 2;

// To whole yen: mode 0 truncates toward zero; mode 2 adds one yen to the truncated value whenever
// a fraction is present, whatever the sign (-1.5 gives 0); any other mode rounds half away from zero.
Amount RoundAmount(int mode, Amount amount);
// As RoundAmount, except that mode 2 rounds away from zero (-1.5 gives -2).
Amount RoundYen(int mode, Amount amount);

// What a tax code means.
struct TTaxClass {
    std::string group;  // "売上", "仕入", ...; "Error" padded to 20 characters for an unknown code
    std::string name;   // class name padded with spaces to 24 bytes (counted in CP932)
    int side = 0;       // 3 credit, 1 debit, 0 none
    int kind = 0;       // 1 taxable sales, 2 taxable purchases, 0 none
    int kanni = 0;      // simplified-taxation class: 1 general, 2 by business type, 0 none, 9 unknown code
    bool valid = false;
};
TTaxClass GetTaxClass(int code);

// Simplified taxation (TAXKANNI = 1) turns 110, 310, 610, 630 into the business-type codes of the
// client's business class (TAXJIGYOU 1 to 6); general taxation turns the business-type codes back.
int NormalizeTaxCode(int code, bool simplified, int businessClass);

// The user-database version, which decides whether the rates from 8 % on exist.
struct TDataVersion {
    int major = 0;
    int minor = 0;
};
// Rate kinds: 1 3 % (from 1989-04-01), 2 5 % (1997-04-01), 3 8 % (2014-04-01), 4 10 % and 5 the
// reduced 8 % (both 2019-10-01); kinds 3 to 5 need data of version 6.1 or later. Kind 0 (and any
// other) is the standard rate in force on the date.
//
// The rate kind actually used on a date: before 2014-04-01 (or on data older than 6.1) kinds
// above 1 become 0, and so does a kind whose rate has not begun on the date.
int EffectiveRateKind(int rateKind, Date date, TDataVersion version);
// Rate in percent of a rate kind on a date: always 3 before 1997-04-01.
Amount GetTaxRate(int rateKind, Date date, TDataVersion version);

// The accounts and setting the tax-code checks depend on.
struct TTaxCheckContext {
    std::string inputTaxAccount;   // 仮払消費税
    std::string outputTaxAccount;  // 仮受消費税
    std::string sundryAccount;     // 諸口
    bool simplified = false;
};
// Checks the tax code of a journal line's side on an account, and the code of the other side of
// a line on either tax account (both may be corrected to 810). False with a message for a refused
// code; true with an empty message or a warning.
bool CheckTaxCodeForAccount(std::string& message, const std::string& accountCode, int& taxCode,
                            int& counterTaxCode, Date date, Amount rate, const TTaxCheckContext& context);

}  // namespace karuneo::engine
