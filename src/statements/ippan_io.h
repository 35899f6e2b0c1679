// The general statement reader: the year's balances placed into the general statement and its
// schedules from the blue-return statement tables of the user database.
#pragma once

#include "statements/kessansyo_io.h"

namespace karuneo::statements {

class TIppanKessansyoIO : public TKojinKessansyoIO {
public:
    explicit TIppanKessansyoIO(data::TDM& dm);

    // Resets the record, computes the balances and loads. 1 on success, 0 after a reported failure.
    [[nodiscard]] int ReadKessansyo(int mode);
    // The load proper (balances already computed). 1 on success, 0 after a reported failure; the
    // record then keeps what was read so far and must not be written anywhere.
    [[nodiscard]] int SelectIppan(int mode);
    void CalcIppan();
    void ReadGenka();

    TKojinKessansyoRec Rec;

private:
    void ReadHeader();
    void ReadUriage();
    void ReadExterks(bool manual);
};

}  // namespace karuneo::statements
