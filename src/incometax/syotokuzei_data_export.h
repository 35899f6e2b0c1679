// The export job of the income-tax edition (kind "ST"): reads the client's financial statement
// and writes it as the "DATA" element of the intermediate file.
#pragma once

#include "export/com_data_export.h"

namespace karuneo::incometax {

// Export error codes of the income-tax body.
inline constexpr int kSyukeiErrorCode = 1;     // the account totals could not be computed
inline constexpr int kEmptyPrintNameCode = 2;  // a statement line without a print name

class TSyotokuzeiDataExport : public exporting::TComDataExport {
public:
    using TComDataExport::TComDataExport;

    // Picks the statement reader by the data set's statement class (CodeType), loads it in the
    // chosen tax mode through the process-wide data module and writes "DATA". The general
    // statement (classes 1 and 3) is written; the real-estate (2) and agriculture (4) statements
    // are not written yet and raise EDataExportError with kNotSupportedCode.
    void MakeDataNode(exporting::TXmlSaveDoc& doc) override;
};

}  // namespace karuneo::incometax
