// The real-estate statement reader: the year's balances placed into the real-estate statement,
// the property list and the statement tables of the user database.
#pragma once

#include "statements/kessansyo_io.h"

namespace karuneo::statements {

class TFudosanKessansyoIO : public TKojinKessansyoIO {
public:
    explicit TFudosanKessansyoIO(data::TDM& dm);

    // Resets the record, computes the balances and loads. 1 on success, 0 after a reported failure.
    [[nodiscard]] int ReadKessansyo(int mode);
    // The load proper (balances already computed). 1 on success, 0 after a reported failure.
    [[nodiscard]] int SelectFudosan(int mode);
    void CalcFudosan();
    // The full property list; the record's printed rows take the first 15 of it, or row 1 names
    // the separate sheet when there are more.
    void ReadFudosanList();
    void ReadGenka();

    TFudosanKessansyoRec Rec;
    TFudosanSyotokuRecArray FudosanList;

private:
    void ReadHeader();
    void ReadExterks(bool manual);
};

}  // namespace karuneo::statements
