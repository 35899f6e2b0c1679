// The era table a run converts its era dates with: the system database's table when it has one,
// otherwise the built-in table.
#pragma once

#include <vector>

#include "engine/wareki.h"

namespace karuneo::data {
class TDM;
struct TGengoRow;
}  // namespace karuneo::data

namespace karuneo {

// The era table of the system database's rows (newest first, as they are read). No row gives the
// built-in table. A table that stops before an era the built-in table knows (one written before
// that era began) gets the newer built-in eras in front, so that today's dates keep their era; an
// era the table adds, made up or newer than the built-in ones, is kept where the table puts it.
TGengoArray EraTableOf(const std::vector<data::TGengoRow>& rows);

// The era table for a run through the data module: read from the open system database, or, when
// none is open, from the system database the run-time environment names (opened for the read and
// closed again, so that the module is left as it was found). Without a system database, or when
// the read fails, the built-in table.
TGengoArray ReadEraTable(data::TDM& dm);

}  // namespace karuneo
