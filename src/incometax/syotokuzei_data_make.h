// The document builder of the income-tax file: copies the lines of a statement record into its
// output lists and writes the "DATA" element below the envelope.
#pragma once

#include <vector>

#include "core/amount.h"
#include "core/date.h"
#include "engine/wareki.h"
#include "export/xml_save_doc.h"
#include "statements/kessansyo_records.h"

namespace karuneo::incometax {

// Income kinds.
inline constexpr int kEigyouSyotoku = 1;   // business income
inline constexpr int kSonotaSyotoku = 2;   // other income
inline constexpr int kFudosanSyotoku = 3;  // real-estate income
inline constexpr int kNougyouSyotoku = 4;  // agriculture income

// Build results.
inline constexpr int kKekkaMade = 1;
inline constexpr int kKekkaNotMade = 3;
// Statuses the job turns into export errors (no body here returns them; they belong to the
// interface between builder and job).
inline constexpr int kKekkaSyukeiError = 5;
inline constexpr int kKekkaEmptyPrintName = 6;

class TSyotokuZeiDataMake {
public:
    TSyotokuZeiDataMake() = default;

    int Kekka = kKekkaNotMade;
    // The record of the general statement; the job points it at its reader's record (tests at a
    // record of their own). It must outlive the build.
    const statements::TKojinKessansyoRec* IppanRec = nullptr;
    // Kind 3: the real-estate record and the reader's full property list.
    const statements::TFudosanKessansyoRec* FudosanRec = nullptr;
    const statements::TFudosanSyotokuRecArray* FudosanList = nullptr;
    // Kind 4: the agriculture record, the fiscal year's first day for its era dates and the era
    // table they are converted with.
    const statements::TNougyouKessansyoRec* NougyouRec = nullptr;
    Date Kishu = 0;
    TGengoArray Gengo = BuiltInGengo();
    int SyotokuSyurui = 0;
    int ZeiKubun = 0;
    std::vector<Amount> SonekiData;
    std::vector<Amount> TukibetuData;
    std::vector<Amount> TaisyakuData;
    std::vector<Amount> SeizoData;
    int KessanKubun = 0;
    bool UtiwakeUmu = false;

    // Sizes and fills the output lists for the income kind, adds "DATA" as the last child of the
    // document element and writes the body. An income kind outside 1-4 leaves "DATA" empty and
    // the result 3. Kinds 1 and 2 need IppanRec, kind 3 FudosanRec and FudosanList, kind 4
    // NougyouRec (std::logic_error without them).
    int MakeSyotokuZeiData(exporting::TXmlSaveDoc& doc, int syotokuSyurui, int zeiKubun);
};

}  // namespace karuneo::incometax
