// The general statement as the income-tax document lays it out ("EIGYOUSYOTOKU" or
// "SONOTASYOTOKU"), with its breakdown schedules: wages, family employees, bad-debt reserve,
// blue-return deduction, interest, rent, tax-accountant fees and special circumstances.
#pragma once

#include <string_view>
#include <vector>

#include "core/amount.h"
#include "export/xml_save_doc.h"
#include "statements/kessansyo_records.h"

namespace karuneo::incometax {

// The statement's amounts in the order they are written: the profit-and-loss, monthly,
// balance-sheet and manufacturing-cost elements. All four are resized.
void CopyIppan(const statements::TKojinKessansyoRec& rec, std::vector<Amount>& soneki,
               std::vector<Amount>& tukibetu, std::vector<Amount>& taisyaku, std::vector<Amount>& seizo);

// Writes the body element `bodyElement` ("EIGYOUSYOTOKU" or "SONOTASYOTOKU") as a child of `data`
// from the copied amounts and the record; with `utiwake` also the schedules.
void WriteIppan(exporting::TXmlSaveDoc& doc, exporting::TXmlNode data, std::string_view bodyElement,
                const statements::TKojinKessansyoRec& rec, const std::vector<Amount>& soneki,
                const std::vector<Amount>& tukibetu, const std::vector<Amount>& taisyaku,
                const std::vector<Amount>& seizo, bool utiwake);

// Appends the eight schedules, in their order, as children of `parent` (the income-kind
// element). Nothing is skipped for being empty: every row element is written with every child.
void WriteIppanSchedules(exporting::TXmlSaveDoc& doc, exporting::TXmlNode parent,
                         const statements::TKojinKessansyoRec& rec);

}  // namespace karuneo::incometax
