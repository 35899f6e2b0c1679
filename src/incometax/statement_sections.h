// The steps the three statement bodies share to copy the profit-and-loss and balance-sheet lines
// of a record into their output lists and to write those sections' elements.
#pragma once

#include <cstddef>
#include <vector>

#include "core/amount.h"
#include "export/xml_save_doc.h"
#include "incometax/ippan_layout.h"
#include "incometax/syotokuzei_text.h"
#include "statements/kessansyo_records.h"

namespace karuneo::incometax {

// The asset or liability line `line` of a record's balance sheet.
template <typename Record>
const statements::TTaisyakuTaisyouhyoRec& TaisyakuLine(const Record& rec, TTaisyakuSide side, int line) {
    return side == TTaisyakuSide::Sisan ? rec.Sisan[line] : rec.Fusai[line];
}

// Stores the `Kingaku` of each row 1..copyTable.size() of `lines` at the output index its copy
// table gives; rows marked kNotWritten are skipped.
template <typename Table>
void CopyByTable(const std::vector<int>& copyTable, const Table& lines, std::vector<Amount>& out) {
    for (std::size_t i = 0; i < copyTable.size(); ++i) {
        if (copyTable[i] == kNotWritten) continue;
        out.at(static_cast<std::size_t>(copyTable[i])) = lines[static_cast<int>(i) + 1].Kingaku;
    }
}

// The balance-sheet amounts of `rec` in the order of `elements` (`out` is resized).
template <typename Record>
void CopyTaisyaku(const Record& rec, const std::vector<TTaisyakuElement>& elements,
                  std::vector<Amount>& out) {
    out.assign(elements.size(), Amount());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TTaisyakuElement& e = elements[i];
        const statements::TTaisyakuTaisyouhyoRec& line = TaisyakuLine(rec, e.side, e.line);
        out[i] = e.zan == TZan::Kishu ? line.KishuZan : line.KimatuZan;
    }
}

// One element per entry of `elements`, carrying the amount of `values` at the same position.
template <typename Elements>
void WriteAmounts(exporting::TXmlSaveDoc& doc, exporting::TXmlNode parent, const Elements& elements,
                  const std::vector<Amount>& values) {
    std::size_t i = 0;
    for (const auto& e : elements) doc.AddValue(parent, e.element, AmountText(values.at(i++)));
}

// The spare-line names of a statement table: the `Name` of each element's line.
template <typename Elements, typename Table>
void WriteNames(exporting::TXmlSaveDoc& doc, exporting::TXmlNode parent, const Elements& elements,
                const Table& lines) {
    for (const auto& e : elements)
        doc.AddValue(parent, e.element, FixedWidthText(lines[e.line].Name, kSpareNameWidth));
}

// The balance-sheet spare-line names of `rec`.
template <typename Elements, typename Record>
void WriteTaisyakuNames(exporting::TXmlSaveDoc& doc, exporting::TXmlNode parent, const Elements& elements,
                        const Record& rec) {
    for (const TTaisyakuNameElement& e : elements)
        doc.AddValue(parent, e.element,
                     FixedWidthText(TaisyakuLine(rec, e.side, e.line).Name, kSpareNameWidth));
}

}  // namespace karuneo::incometax
