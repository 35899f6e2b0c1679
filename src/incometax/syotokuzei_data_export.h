// The export job of the income-tax edition (kind "ST"): reads the client's financial statement
// and writes it as the "DATA" element of the intermediate file.
#pragma once

#include "export/com_data_export.h"

namespace karuneo::incometax {

// Export error codes of the income-tax body.
inline constexpr int kSyukeiErrorCode = 1;     // the account totals could not be computed
inline constexpr int kEmptyPrintNameCode = 2;  // a statement line without a print name
inline constexpr int kReadFailedCode = 4;      // the statement reader could not read the books
inline constexpr const char* kReadFailedText = "青色申告決算書レコードの取得に失敗しました。";

class TSyotokuzeiDataExport : public exporting::TComDataExport {
public:
    using TComDataExport::TComDataExport;

    // Picks the statement reader by the data set's statement class (CodeType: 1 and 3 general, 2
    // real estate, 4 agriculture), loads it through the process-wide data module and writes
    // "DATA". A reader that fails has reported its error; the run then fails with
    // kReadFailedCode (marked reported) and nothing is written.
    void MakeDataNode(exporting::TXmlSaveDoc& doc) override;
};

}  // namespace karuneo::incometax
