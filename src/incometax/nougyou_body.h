// The agriculture statement as the income-tax document lays it out ("NOUGYOUSYOTOKU").
#pragma once

#include <string>
#include <vector>

#include "core/amount.h"
#include "core/date.h"
#include "engine/wareki.h"
#include "export/xml_save_doc.h"
#include "statements/kessansyo_records.h"

namespace karuneo::incometax {

// The statement's amounts in the order they are written: `soneki` the profit-and-loss elements,
// `taisyaku` the balance-sheet elements. Both are resized.
void CopyNougyou(const statements::TNougyouKessansyoRec& rec, std::vector<Amount>& soneki,
                 std::vector<Amount>& taisyaku);

// Writes "NOUGYOUSYOTOKU" as a child of `data` from the copied amounts and the record; with
// `utiwake` also the schedules. `kishu` (the fiscal year's first day) supplies the era that the
// stored acquisition dates of the rearing-cost rows are read in, `eras` the era table of the run.
void WriteNougyou(exporting::TXmlSaveDoc& doc, exporting::TXmlNode data,
                  const statements::TNougyouKessansyoRec& rec, const std::vector<Amount>& soneki,
                  const std::vector<Amount>& taisyaku, bool utiwake, Date kishu,
                  const TGengoArray& eras = BuiltInGengo());

// The acquisition date of a rearing-cost row as "yyyymmdd": the stored era sign (first character
// of SyutokuNen) and era year (the next two characters), month and day, in the era table `eras`.
// The era is chosen by the stored sign alone; `kishu` only supplies the date the era record starts
// from. Empty text when a part is empty or not a number, the sign names no era of the table, or
// the day does not exist.
std::string SyutokuDateText(const statements::TKajyuGyubaIkuseiRec& row, Date kishu,
                            const TGengoArray& eras = BuiltInGengo());

}  // namespace karuneo::incometax
