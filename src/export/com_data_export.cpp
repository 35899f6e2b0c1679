#include "export/com_data_export.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <system_error>

#include "core/ini_file.h"
#include "data/app_context.h"
#include "data/data_module.h"
#include "data/messages.h"
#include "platform/folders.h"
#include "platform/output_path.h"
#include "platform/registry.h"

namespace karuneo::exporting {

namespace {

// The accounting product this link accepts: major version 8, i.e. "8.0.0" and later.
constexpr int kProductMajor = 8;

struct KindSection {
    std::string_view kind;
    std::string_view section;
};

constexpr KindSection kKindSections[] = {
    {"HJ", "HOJINZEI"},       {"HJ_G", "HOJINZEI_G"},  {"SY", "SYOUHIZEI"},
    {"UG", "UTIWAKESYO"},     {"UG_G", "GAIKYOUSYO"},  {"ST", "SYOTOKUZEI"},
    {"ST_G", "SYOTOKUZEI_G"}, {"RC", "RENKETUNOUZEI"}, {"RC_G", "RENKETUNOUZEI_G"},
};

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Watches the message interface while the document is built: every step that meets a fault it
// does not pass on still shows an error, and such a document must not be saved. Passes every
// message on unchanged.
class ErrorWatch final : public data::TMessages {
public:
    explicit ErrorWatch(data::TAppContext& app) : app_(app), inner_(app.Messages()) {
        app_.SetMessages(this);
    }
    ~ErrorWatch() override { app_.SetMessages(&inner_); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    data::Answer show(data::DialogType type, const std::string& text, data::Buttons buttons) override {
        if (type == data::DialogType::Error && errors_++ == 0) firstError_ = FirstLine(text);
        return inner_.show(type, text, buttons);
    }
    int Errors() const { return errors_; }
    const std::string& FirstError() const { return firstError_; }

private:
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\r')); }

    data::TAppContext& app_;
    data::TMessages& inner_;
    int errors_ = 0;
    std::string firstError_;
};

}  // namespace

EDataExportError::EDataExportError(const std::string& message, std::string detail, int code, bool reported)
    : EExportError(message), detail_(std::move(detail)), code_(code), reported_(reported) {}

std::string KaruneoIniSection(std::string_view kindCode) {
    for (const auto& row : kKindSections) {
        if (row.kind == kindCode) return std::string(row.section);
    }
    return {};
}

int SelectionKindOf(std::string_view kindCode) {
    if (kindCode.find("ST") != std::string_view::npos) return 2;
    if (kindCode.find("SY") != std::string_view::npos) return 0;
    return 1;
}

TComDataExport::TComDataExport(const std::filesystem::path& programPath, int functionValue,
                               std::string outputPath, data::TAppContext& app,
                               const platform::Registry& registry)
    : app_(app) {
    const TAppInfoRec& appInfo = app.AppInfo;
    ProgramFileName = Upper(programPath.filename().string());
    ProgramDir = programPath.parent_path().string();
    ProgramDrive = programPath.parent_path().root_path().string();

    DataDir = (platform::CommonDataDir() / appInfo.Zaimu.HomeDir).string();
    IniDir = (std::filesystem::path(DataDir) / "ini").string();
    std::error_code ec;
    std::filesystem::create_directories(IniDir, ec);  // a missing ini folder only loses settings

    ProductName = platform::InstalledProductValue(registry, appInfo.Application.RegKey, appInfo.Zaimu.RegKey,
                                                  kProductMajor, "Product");
    ProductVersion = platform::InstalledProductValue(registry, appInfo.Application.RegKey,
                                                     appInfo.Zaimu.RegKey, kProductMajor, "Version");

    Caption = TargetProductName + " from " + ProductName;
    FunctionValue = functionValue;
    FunctionId = functionValue == 0 ? 1 : functionValue;
    SelectionKind = SelectionKindOf(KindCode);
    OutputFile = std::move(outputPath);

    LoadTargetSettings();
}

TComDataExport::~TComDataExport() {
    try {
        SaveTargetSettings();
    } catch (const std::exception& e) {
        // The choices are a convenience for the next run: losing them must not end this one, but
        // the user who finds them gone can read why.
        std::cerr << "前回の選択を保存できませんでした: " << e.what() << '\n';
    }
}

std::filesystem::path TComDataExport::KaruneoIniPath() const {
    return std::filesystem::path(IniDir) / "Karuneo.ini";
}

void TComDataExport::LoadTargetSettings() {
    const std::string section = KaruneoIniSection(KindCode);
    if (section.empty()) return;
    IniFile ini(KaruneoIniPath());
    auto read = [&](std::string_view key) {
        try {
            return ini.readString(section, key);
        } catch (const EIniFileError&) {
            return std::string();
        }
    };
    TargetDataWord = read("DATA");
    KomonsakiName = read("KOMONSAKI");
    // A caller with a function value always names the output file itself.
    if (FunctionValue == 0) OutputFile = read("EXPORTFILE");
}

void TComDataExport::SaveTargetSettings() const {
    const std::string section = KaruneoIniSection(KindCode);
    if (section.empty()) return;
    std::vector<IniEntry> entries{{"DATA", TargetDataWord}, {"KOMONSAKI", KomonsakiName}};
    if (FunctionValue == 0) entries.push_back({"EXPORTFILE", OutputFile});
    IniFile ini(KaruneoIniPath());
    try {
        ini.writeStrings(section, entries);  // one rewrite of the file for the whole save
    } catch (const EIniFileError&) {
        // A value the file cannot hold (a character outside Shift_JIS in the output path) costs
        // only its own key: the others are stored one by one, and the keys lost are named.
        std::string lost;
        for (const IniEntry& e : entries) {
            try {
                ini.writeString(section, e.key, e.value);
            } catch (const EIniFileError& error) {
                lost += (lost.empty() ? "" : "; ") + e.key + ": " + error.what();
            }
        }
        if (!lost.empty()) throw EIniFileError(KaruneoIniPath(), lost);
    }
}

void TComDataExport::ReportStep(std::string_view stage) const {
    ThrowIfStopRequested(stop_);
    if (progress_ != nullptr) progress_->Step(stage);
}

int TComDataExport::RunExport(TExportProgress* progress, const TStopToken* stop) {
    // The watcher, the stop and the connection's view of the stop belong to this run only.
    struct RunScope {
        TExportProgress*& progress;
        const TStopToken*& stop;
        ~RunScope() {
            progress = nullptr;
            stop = nullptr;
            if (dm != nullptr) dm->IBDatabaseDAT.setStopToken(nullptr);
        }
        data::TDM* dm;
    } scope{progress_, stop_, dm_};
    progress_ = progress;
    stop_ = stop;
    if (dm_ != nullptr) dm_->IBDatabaseDAT.setStopToken(stop);
    lastErrorMessage_.clear();
    lastErrorDetail_.clear();
    lastErrorCode_ = 0;

    warnings_.Clear();

    // Every error box shown while the document is built is watched: a step that met a fault and
    // went on may have left a value that is not the books', so such a document is not saved.
    ErrorWatch watch(app_);
    int result = kExportFailed;
    try {
        TXmlSaveDoc doc("1.0", "Shift_JIS", "");
        doc.SetWarnings(&warnings_);
        ReportStep("SYSTEM");
        SetSystemNode(doc);
        ReportStep("BASIC");
        SetBasicNode(doc);
        ReportStep("DATA");
        MakeDataNode(doc);
        if (watch.Errors() > 0) throw EDataExportError(watch.FirstError(), "", kExportErrorShownCode, true);
        ReportStep("saving");
        // The path was checked before the run; what it names may have changed since.
        platform::TOutputPathCheck check = platform::CheckOutputPath(OutputFile, DataPath);
        if (!check.ok()) throw platform::EOutputPathRefused(std::move(check));
        doc.SaveToFile(OutputFile);
        result = kExportCreated;
    } catch (const EStopRequested&) {
        if (progress_ != nullptr) progress_->StopAnimation();
        result = kExportStopped;
    } catch (const EDataExportError& e) {
        if (progress_ != nullptr) progress_->StopAnimation();
        lastErrorMessage_ = e.what();
        lastErrorDetail_ = e.Detail();
        lastErrorCode_ = e.Code();
        const std::string text = lastErrorMessage_ + "\r" + lastErrorDetail_ + "\r";
        if (e.Code() == kExportStopCode16 || e.Code() == kExportStopCode6) {
            app_.Messages().information(text);
            result = kExportStopped;
        } else {
            // A failure reported where it happened is not shown twice; one whose report showed
            // nothing (a lost connection that was repaired) is shown here, so no run fails unexplained.
            if (!e.Reported() || watch.Errors() == 0) app_.Messages().error(text);
            result = kExportFailed;
        }
    }
    return result;
}

}  // namespace karuneo::exporting
