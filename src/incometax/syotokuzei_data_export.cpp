#include "incometax/syotokuzei_data_export.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/acc_info.h"
#include "data/data_module.h"
#include "data/error_report.h"
#include "db/database_error.h"
#include "db/transaction.h"
#include "engine/era_table.h"
#include "incometax/syotokuzei_data_make.h"
#include "statements/fudosan_io.h"
#include "statements/ippan_io.h"
#include "statements/nougyou_io.h"

namespace karuneo::incometax {

using exporting::EDataExportError;

namespace {

constexpr int kKessanIppan = 1;
constexpr int kKessanFudosan = 2;
constexpr int kKessanClinic = 3;
constexpr int kKessanNougyou = 4;

constexpr const char* kReadingTag = "TSyotokuzeiDataExport.MakeDataNode";

// The reading phase: every read of the user database for the statement (the balances, the names
// of the profit lines, the schedules) happens in one read-only snapshot, started here and ended
// once the readers are done. The readers and the balance load start a transaction only when none
// is active, so inside the phase they read in this one: the statement comes from one state of the
// books even when another program writes meanwhile, and the run starts and ends one transaction
// instead of one per reader. A start or end that fails is reported, and the run fails.
class ReadingPhase {
public:
    explicit ReadingPhase(data::TDM& dm) : dm_(dm) {
        try {
            scope_.emplace(dm.IBTransactionDATSS);
        } catch (const db::EDatabaseError& e) {
            fail(e);
        }
    }
    void end() {
        try {
            scope_->commit();
        } catch (const db::EDatabaseError& e) {
            fail(e);
        }
    }

private:
    [[noreturn]] void fail(const db::EDatabaseError& e) {
        data::ShowFbError(dm_, e, kReadingTag, kReadFailedText);
        throw EDataExportError(kReadFailedText, e.what(), kReadFailedCode, true);
    }

    data::TDM& dm_;
    std::optional<db::TransactionScope> scope_;
};

}  // namespace

void TSyotokuzeiDataExport::MakeDataNode(exporting::TXmlSaveDoc& doc) {
    if (DataModule() == nullptr) throw std::logic_error("the income-tax export reads through a data module");
    data::TDM& dm = *DataModule();
    TSyotokuZeiDataMake make;
    make.KessanKubun = CodeType;
    make.UtiwakeUmu = UtiwakeUmu;

    // The readers must outlive the build: the builder reads their records.
    std::unique_ptr<statements::TIppanKessansyoIO> ippanIO;
    std::unique_ptr<statements::TFudosanKessansyoIO> fudosanIO;
    std::unique_ptr<statements::TNougyouKessansyoIO> nougyouIO;
    // A reader that fails has shown its error; what it read so far is no statement, so the run
    // fails and writes nothing.
    auto check = [](const statements::TKojinKessansyoIO& io, int result) {
        if (result != 1) throw EDataExportError(kReadFailedText, io.FailureDetail(), kReadFailedCode, true);
    };
    std::optional<ReadingPhase> reading;
    if (CodeType == kKessanIppan || CodeType == kKessanClinic || CodeType == kKessanFudosan ||
        CodeType == kKessanNougyou)
        reading.emplace(dm);
    switch (CodeType) {
        case kKessanIppan:
        case kKessanClinic:
            ReportStep("決算書の読込");
            ippanIO = std::make_unique<statements::TIppanKessansyoIO>(dm);
            ippanIO->SetTransaction(dm.IBTransactionDATSS);
            ippanIO->ZeiKubun = ZeinukiKubun;
            check(*ippanIO, ippanIO->ReadKessansyo(0));
            make.IppanRec = &ippanIO->Rec;
            break;
        case kKessanFudosan:
            ReportStep("決算書の読込");
            fudosanIO = std::make_unique<statements::TFudosanKessansyoIO>(dm);
            fudosanIO->SetTransaction(dm.IBTransactionDATSS);
            fudosanIO->ZeiKubun = ZeinukiKubun;
            check(*fudosanIO, fudosanIO->ReadKessansyo(0));
            make.FudosanRec = &fudosanIO->Rec;
            make.FudosanList = &fudosanIO->FudosanList;
            break;
        case kKessanNougyou:
            ReportStep("決算書の読込");
            nougyouIO = std::make_unique<statements::TNougyouKessansyoIO>(dm);
            nougyouIO->SetTransaction(dm.IBTransactionDATSS);
            // The agriculture statement is always read in the data set's own tax mode.
            check(*nougyouIO, nougyouIO->ReadKessansyo(0));
            make.NougyouRec = &nougyouIO->Rec;
            make.Kishu = dm.AccInf.KISHU;
            // Its rearing-cost dates are era dates: read in the installation's era table, once.
            make.Gengo = ReadEraTable(dm);
            break;
        default:
            break;  // no reader
    }
    if (reading) reading->end();

    ReportStep("DATA");
    const int kekka = make.MakeSyotokuZeiData(doc, SyotokuSyurui, ZeinukiKubun);
    if (kekka == kKekkaSyukeiError)
        throw EDataExportError("科目の集計処理に失敗しました。", "", kSyukeiErrorCode);
    if (kekka == kKekkaEmptyPrintName)
        throw EDataExportError("決算書項目で空の印刷名称が存在します。", "", kEmptyPrintNameCode);
}

}  // namespace karuneo::incometax
