// The breakdown schedules of the general statement: wages, family employees, bad-debt reserve,
// blue-return deduction, interest, rent, tax-accountant fees and special circumstances.
#pragma once

#include "export/xml_save_doc.h"
#include "statements/kessansyo_records.h"

namespace karuneo::incometax {

// Appends the eight schedules, in their order, as children of `parent` (the income-kind
// element). Nothing is skipped for being empty: every row element is written with every child.
void WriteIppanSchedules(exporting::TXmlSaveDoc& doc, exporting::TXmlNode parent,
                         const statements::TKojinKessansyoRec& rec);

}  // namespace karuneo::incometax
