// The agriculture statement reader: the year's balances placed into the agriculture statement and
// its schedules from the statement tables of the user database. Its tax mode stays at the data
// set's default.
#pragma once

#include "statements/kessansyo_io.h"

namespace karuneo::statements {

class TNougyouKessansyoIO : public TKojinKessansyoIO {
public:
    explicit TNougyouKessansyoIO(data::TDM& dm);

    // Resets the record, computes the balances and loads. 1 on success, 0 after a reported failure.
    [[nodiscard]] int ReadKessansyo(int mode);
    // The load proper (balances already computed). 1 on success, 0 after a reported failure.
    [[nodiscard]] int SelectNougyou(int mode);
    void CalcNougyou();
    void ReadGenka();

    TNougyouKessansyoRec Rec;

private:
    void ReadHeader();
    void ReadSyunyu();
    void ReadZassyu();
    void ReadIgai();
    void ReadKajyu();
};

}  // namespace karuneo::statements
