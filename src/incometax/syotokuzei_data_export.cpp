#include "incometax/syotokuzei_data_export.h"

#include <memory>
#include <string>

#include "data/data_module.h"
#include "incometax/syotokuzei_data_make.h"
#include "statements/kessansyo_io.h"

namespace karuneo::incometax {

using exporting::EDataExportError;

namespace {

constexpr int kKessanIppan = 1;
constexpr int kKessanFudosan = 2;
constexpr int kKessanClinic = 3;
constexpr int kKessanNougyou = 4;

}  // namespace

void TSyotokuzeiDataExport::MakeDataNode(exporting::TXmlSaveDoc& doc) {
    TSyotokuZeiDataMake make;
    make.KessanKubun = CodeType;
    make.UtiwakeUmu = UtiwakeUmu;

    // The reader must outlive the build: the builder reads its record.
    std::unique_ptr<statements::TIppanKessansyoIO> ippanIO;
    switch (CodeType) {
        case kKessanIppan:
        case kKessanClinic:
            ReportStep("決算書の読込");
            ippanIO = std::make_unique<statements::TIppanKessansyoIO>(data::DM());
            ippanIO->SetTransaction(data::DM().IBTransactionDAT);
            ippanIO->ZeiKubun = ZeinukiKubun;
            // A reader that fails reports it itself; the file is still written from what it read.
            ippanIO->ReadKessansyo(0);
            make.IppanRec = &ippanIO->Rec;
            break;
        case kKessanFudosan:
            throw EDataExportError("不動産所得用の決算書の出力にはまだ対応していません。", "MakeDataNode",
                                   kNotSupportedCode);
        case kKessanNougyou:
            throw EDataExportError("農業所得用の決算書の出力にはまだ対応していません。", "MakeDataNode",
                                   kNotSupportedCode);
        default:
            break;  // no reader
    }

    ReportStep("DATA");
    const int kekka = make.MakeSyotokuZeiData(doc, SyotokuSyurui, ZeinukiKubun);
    if (kekka == kKekkaSyukeiError)
        throw EDataExportError("科目の集計処理に失敗しました。", "", kSyukeiErrorCode);
    if (kekka == kKekkaEmptyPrintName)
        throw EDataExportError("決算書項目で空の印刷名称が存在します。", "", kEmptyPrintNameCode);
}

}  // namespace karuneo::incometax
