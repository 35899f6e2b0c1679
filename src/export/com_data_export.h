// The export job shared by the link programs: the identity of the link, the run parameters the
// wizard fills in, the remembered target settings of Karuneo.ini, the envelope of the
// intermediate file and the run from writer creation to saved file. Each kind derives from it
// and writes its body in MakeDataNode.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/app_info.h"
#include "core/date.h"
#include "core/run_warnings.h"
#include "core/stop_token.h"
#include "export/xml_save_doc.h"

namespace karuneo::platform {
class Registry;
}
namespace karuneo::data {
class TAppContext;
class TDM;
}  // namespace karuneo::data

namespace karuneo::exporting {

// A stop or failure of an export run. Codes 6 and 16 stop the run; every other code fails it.
// A failure that its source has already shown to the user (a reader's database error report)
// is marked reported, so the run fails without a second box for the same fault.
class EDataExportError : public EExportError {
public:
    EDataExportError(const std::string& message, std::string detail, int code, bool reported = false);
    const std::string& Detail() const { return detail_; }
    int Code() const { return code_; }
    bool Reported() const { return reported_; }

private:
    std::string detail_;
    int code_;
    bool reported_;
};

// Error codes that stop a run instead of failing it.
inline constexpr int kExportStopCode6 = 6;
inline constexpr int kExportStopCode16 = 16;
// The code of an unknown business prefix in the BASIC node.
inline constexpr int kExportPrefixErrorCode = 256;
// An error message was shown while the document was being built: whatever raised it, the
// document may hold a value that is not the books', so it is not saved.
inline constexpr int kExportErrorShownCode = 257;

// Results of RunExport.
inline constexpr int kExportCreated = 1;
inline constexpr int kExportStopped = 3;
inline constexpr int kExportFailed = 4;

// What a run tells the one watching it: the progress window of the wizard, or the command-line
// program on standard error.
class TExportProgress {
public:
    virtual ~TExportProgress() = default;
    // A stage of the run has begun ("SYSTEM", "BASIC", a kind's own stages, "saving").
    virtual void Step(std::string_view stage) = 0;
    // The run ended with an export error; the animation stops before the message is shown.
    virtual void StopAnimation() = 0;
};

// The section of Karuneo.ini for a kind code; empty for a code outside the family.
std::string KaruneoIniSection(std::string_view kindCode);
// 2 when the kind code contains "ST", else 0 when it contains "SY", else 1.
int SelectionKindOf(std::string_view kindCode);

class TComDataExport {
public:
    // Builds the job for the running program at `programPath`, started with the caller's
    // `functionValue` (0 without a caller) and `outputPath`, in the application context `app`
    // (identity and message interface; it must outlive the job). Folders come from
    // platform::CommonDataDir() and the application identity; the installed product's name and
    // version from `registry`. Creates the ini folder and reads Karuneo.ini.
    TComDataExport(const std::filesystem::path& programPath, int functionValue, std::string outputPath,
                   data::TAppContext& app, const platform::Registry& registry);
    // Saves the target settings; never throws.
    virtual ~TComDataExport();
    TComDataExport(const TComDataExport&) = delete;
    TComDataExport& operator=(const TComDataExport&) = delete;

    // --- identity of the link ---
    std::string ProgramFileName;  // upper-cased, without folder
    std::string ProgramDir;
    std::string ProgramDrive;  // "/" on this platform
    std::string DataDir;       // common data folder / AppInfo Zaimu.HomeDir
    std::string IniDir;        // DataDir / "ini"
    std::string Caption;       // "所得税のカルネオ from " + ProductName
    std::string TargetProductName = "所得税のカルネオ";
    std::string KindCode = "ST";
    int FunctionValue = 0;
    std::string GyoumuPrefix = "ST14";
    int EnvelopeVersion = 1;
    int FunctionId = 1;  // FunctionValue, or 1 when it is 0
    std::string ConnectedProgramVer = "8.0.0";
    std::string ProductName;     // registry "Product" of the installed accounting product
    std::string ProductVersion;  // registry "Version"
    std::string RequiredVersion = "8.0.0";

    // --- run parameters (the wizard fills them) ---
    std::string KomonsakiName;  // client name
    int FiscalYearNo = 0;
    Date PeriodStart = 0;
    Date PeriodEnd = 0;
    int ClosingDay = 99;      // 99 = month end
    int SyotokuSyurui = 0;    // income kind: 1 business, 2 other, 3 real estate, 4 agriculture
    int HasuuSyoukyaku = 0;   // depreciation rounding 0, 1 or 2
    bool UtiwakeUmu = false;  // include breakdown schedules
    std::string DataPath;
    std::string TargetDataWord;  // "DATA" of Karuneo.ini, carried through
    int FirstPeriod = 0;
    int LastPeriod = 0;
    int FinalPeriod = 0;
    int ZeinukiKubun = 0;  // 0 tax-inclusive, 1 tax-exclusive
    int TaxKanni = 0;      // simplified taxation
    int TaxJigyou = 0;     // simplified-taxation business category
    int TumiageKubun = 0;  // stacked calculation; always 0 here
    int DataType = 0;      // 1 corporation, 2 individual, 3 medical corporation
    int CodeType = 0;      // statement kind: 1 general, 2 real estate, 3 clinic, 4 agriculture
    std::string OutputFile;
    int SelectionKind = 0;
    std::string DataVersionText = "8.0";
    std::string DataMajorVersion = "8";

    // Karuneo.ini in the ini folder.
    std::filesystem::path KaruneoIniPath() const;
    void LoadTargetSettings();
    void SaveTargetSettings() const;

    // The envelope: root "REPORT" with "SYSTEM", then "BASIC" (throws EDataExportError 256 for a
    // prefix or function id outside the table, after KOMONSAKINAME has been added).
    void SetSystemNode(TXmlSaveDoc& doc) const;
    void SetBasicNode(TXmlSaveDoc& doc) const;

    // The kind's body below the document element, after SYSTEM and BASIC. Reads the job, changes
    // nothing, neither saves nor closes the writer; reports a stop or failure only by throwing
    // EDataExportError (a stop asked for from outside arrives as EStopRequested, which it lets
    // pass).
    virtual void MakeDataNode(TXmlSaveDoc& doc) = 0;

    // Writes the whole file: 1 created, 3 stopped (codes 6, 16: information box), 4 failed
    // Writes the whole file: 1 created, 3 stopped (codes 6, 16: information box), 4 failed
    // (other codes: error box, unless the error was reported where it happened). The message box
    // text is message + "\r" + detail + "\r". Any other error propagates to the caller, which
    // reports a failed run. The output file is written only when everything succeeded and no
    // error message was shown while the document was built; otherwise an existing file at the
    // output path is left as it was.
    //
    // `stop` (may be null) lets another thread or a signal handler end the run: it is looked at
    // between the stages, before every statement opens or fetches a row on the data module's
    // connection to the client's data, and before the file is saved; a stop ends the run there
    // as stopped (3) without a message and without writing anything.
    //
    // Just before saving, the output path is checked again (platform/output_path.h) against the
    // data path, in case it changed during the run; a refusal throws EOutputPathRefused.
    [[nodiscard]] int RunExport(TExportProgress* progress = nullptr, const TStopToken* stop = nullptr);

    // The data-set session the kind reads from (may be null for a kind that reads nothing); while
    // a run lasts, its connection to the client's data looks at the run's stop token. It must
    // outlive the job's runs.
    void SetDataModule(data::TDM* dm) { dm_ = dm; }
    data::TDM* DataModule() const { return dm_; }

    // What the last run could not carry into the file exactly (characters the file cannot hold),
    // one line each; the file was still written.
    const TRunWarnings& Warnings() const { return warnings_; }

    // Message, detail and code of the last export error of RunExport; code 0 when none.
    const std::string& LastErrorMessage() const { return lastErrorMessage_; }
    const std::string& LastErrorDetail() const { return lastErrorDetail_; }
    int LastErrorCode() const { return lastErrorCode_; }

protected:
    // Tells the watcher that a stage begins; also a safe point where a requested stop ends the
    // run (throws EStopRequested).
    void ReportStep(std::string_view stage) const;

    data::TAppContext& app_;

private:
    data::TDM* dm_ = nullptr;
    TExportProgress* progress_ = nullptr;
    TRunWarnings warnings_;
    const TStopToken* stop_ = nullptr;
    std::string lastErrorMessage_;
    std::string lastErrorDetail_;
    int lastErrorCode_ = 0;
};

}  // namespace karuneo::exporting
