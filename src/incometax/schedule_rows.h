// The rows that the schedules of the three statements share (wages, family employees, interest,
// tax-accountant fees) and the helpers that write schedule rows as elements.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "export/xml_save_doc.h"
#include "statements/kessansyo_records.h"

namespace karuneo::incometax {

// A child element of a schedule row and how its text is taken from the row.
template <typename Row>
struct TChild {
    std::string_view element;
    std::string (*text)(const Row&);
};

// The children of an employee row ("KYUURYOU_UTIWAKE").
extern const std::array<TChild<statements::TKyuyoChinginRec>, 6> kKyuyoChildren;
// The children of a family-employee row ("SENJUUSYA_UTIWAKE").
extern const std::array<TChild<statements::TSenjyusyaKyuyoRec>, 7> kSenjyusyaChildren;
// The children of an interest row ("RISI_UTIWAKE").
extern const std::array<TChild<statements::TRisiWaribikiRec>, 5> kRisiChildren;
// The children of a tax-accountant fee row ("ZEIRISI_UTIWAKE").
extern const std::array<TChild<statements::TZeirisiHousyuuRec>, 5> kZeirisiChildren;

// Every child of `children` under `parent`, its text taken from `row`.
template <typename Row, std::size_t N>
void WriteChildren(exporting::TXmlSaveDoc& doc, exporting::TXmlNode parent,
                   const std::array<TChild<Row>, N>& children, const Row& row) {
    for (const TChild<Row>& c : children) doc.AddValue(parent, c.element, c.text(row));
}

// The record a schedule row of `rowElement` numbered `count` was read from ("AO_KYUUYO NUMBER=2"),
// or the table alone when its rows are taken in read order; empty when not known. Named in the
// warnings about characters the file cannot carry.
std::string RowSource(std::string_view rowElement, int count);

// Rows 1..count of a table as repeated elements numbered by "COUNT".
template <typename Table, typename Row, std::size_t N>
void WriteRows(exporting::TXmlSaveDoc& doc, exporting::TXmlNode parent, std::string_view rowElement,
               const Table& table, int count, const std::array<TChild<Row>, N>& children) {
    for (int i = 1; i <= count; ++i) {
        exporting::TXmlNode row = doc.AddGroup(parent, rowElement, "COUNT", std::to_string(i));
        doc.SetSource(row, RowSource(rowElement, i));
        WriteChildren(doc, row, children, table[i]);
    }
}

}  // namespace karuneo::incometax
