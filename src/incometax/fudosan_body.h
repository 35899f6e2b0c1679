// The real-estate statement as the income-tax document lays it out ("FUDOUSANSYOTOKU").
#pragma once

#include <string>
#include <vector>

#include "core/amount.h"
#include "export/xml_save_doc.h"
#include "statements/kessansyo_records.h"

namespace karuneo::incometax {

// A contract month from a stored era year (Western year 1988 + year) and month as "yyyymm";
// empty text when either is 0 or when they do not form a date.
std::string KeiyakuText(int nen, int tuki);

// A let area with two decimals, right-aligned to at least six characters ("  5.50"), rounded from
// the exact amount half away from zero; an area that rounds to zero is "  0.00", never negative.
std::string MensekiText(Amount menseki);

// Rows of the property schedule, written whether the list is shorter or longer.
inline constexpr int kFudosanUtiwakeRows = 1000;

// The statement's amounts in the order they are written: `soneki` the profit-and-loss elements,
// `taisyaku` the balance-sheet elements. Both are resized.
void CopyFudosan(const statements::TFudosanKessansyoRec& rec, std::vector<Amount>& soneki,
                 std::vector<Amount>& taisyaku);

// Writes "FUDOUSANSYOTOKU" as a child of `data` from the copied amounts and the record; with
// `utiwake` also the schedules, the property rows taken from the reader's full list `fudosanList`.
void WriteFudosan(exporting::TXmlSaveDoc& doc, exporting::TXmlNode data,
                  const statements::TFudosanKessansyoRec& rec,
                  const statements::TFudosanSyotokuRecArray& fudosanList, const std::vector<Amount>& soneki,
                  const std::vector<Amount>& taisyaku, bool utiwake);

}  // namespace karuneo::incometax
