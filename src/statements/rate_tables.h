// The statutory depreciation rates by useful life, as the depreciation schedule reads them.
#pragma once

namespace karuneo::statements {

// One row of a rate table: the six rates of a useful life.
struct TSyokyakuRituRec {
    int Taiyou = 0;         // useful life in years
    double TeigakuNew = 0;  // straight line, acquired from 1 April 2007
    double TeirituNew = 0;  // declining balance of the table's regime (250 % or 200 %)
    double Kaitei = 0;      // revised rate after the switch to the guarantee amount
    double Hosyou = 0;      // guarantee rate
    double TeigakuOld = 0;  // straight line, acquired before 1 April 2007
    double TeirituOld = 0;  // declining balance, acquired before 1 April 2007
};

enum class TTeirituTable { k250, k200 };

inline constexpr int kMaxTaiyou = 100;

// The row of a useful life in one table. A life outside 0 to 100 gives a row of zero rates.
TSyokyakuRituRec SyokyakuRitu(TTeirituTable table, int taiyou);

}  // namespace karuneo::statements
