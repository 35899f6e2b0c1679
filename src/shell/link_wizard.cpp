#include "shell/link_wizard.h"

#include <filesystem>

#include "core/version.h"
#include "data/messages.h"
#include "engine/load_cache.h"
#include "engine/wareki.h"
#include "platform/output_path.h"
#include "shell/app_session.h"
#include "shell/export_setup.h"

namespace karuneo::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kShownLabel = "連動情報を指定してください。";
constexpr const char* kShownBottomLabel = "正しく指定されているか確認し、[次へ]をｸﾘｯｸしてください。";
constexpr const char* kWagesCaption = "「給料賃金の内訳」を始めとした情報を含める";
constexpr const char* kIncomeCaption = "「収入金額の内訳」を始めとした情報を含める";
constexpr const char* kConnectingCaption = "接続中";
constexpr const char* kConnectingText = "会計データに接続中です…";
constexpr const char* kCreatingCaption = "連動データの作成中";
constexpr const char* kCreatingText = "連動データの作成中です…";
// The processing type of the data choice on "page2".
constexpr int kSyoriTypeLink = 3;
// A message box shows this many warnings; the rest are counted.
constexpr std::size_t kWarningsShown = 20;

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

std::string trimBlanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TLinkWizard::TLinkWizard(TLinkWizardDeps deps, TCallerLink caller, std::string documentDir,
                         std::string systemDrive, Date today)
    : deps_(deps),
      caller_(std::move(caller)),
      documentDir_(std::move(documentDir)),
      systemDrive_(std::move(systemDrive)),
      pages_({"page1", "page2", "page3", "page10", "page6", "page7", "page8", "page9", "page4", "page5"}),
      kikan_(today) {
    const std::string& kind = deps_.job.KindCode;
    pages_.RemovePage("page6");
    pages_.RemovePage("page7");
    pages_.RemovePage("page8");
    if (kind != "HJ" && kind != "RC") pages_.RemovePage("page9");
    if (kind == "HJ_G" || kind == "ST_G" || kind == "RC_G") pages_.RemovePage("page3");
    if (kind != "UG_G") pages_.RemovePage("page10");
    // The caller named the file itself.
    if (caller_.present) pages_.RemovePage("page4");
    if (kind == "ST") {
        view_.breakdownVisible = true;
        view_.breakdowns = false;
    }
    OutputText = deps_.job.OutputFile;
}

TLinkWizard::~TLinkWizard() = default;

std::vector<std::string> TLinkWizard::IntroTexts() const {
    return {"会計データから「" + deps_.job.TargetProductName + "」に取り込む中間ファイルを作成します。",
            "[次へ]をクリックして、連動する会計データを選択してください。"};
}

TWizardAction TLinkWizard::Next() {
    TWizardAction action;
    const std::string page = pages_.CurrentPage();
    const controls::TWizardStep step = pages_.Next([&] { return leavePage(page, action); });
    if (!step.allowed) return action;
    if (step.finalState) return finish();
    if (ChooseButtonWantsFocus()) action.focusChooseButton = true;
    return action;
}

void TLinkWizard::Back() { pages_.Back(); }

bool TLinkWizard::ChooseButtonWantsFocus() const {
    return pages_.CurrentPage() == "page2" && dataRows_.empty();
}

TWizardAction TLinkWizard::Cancel() {
    TWizardAction action;
    if (deps_.dm.Messages().show(data::DialogType::Information, kCancelQuestionText, data::Buttons::YesNo) ==
        data::Answer::Yes) {
        exitResult_ = kExitCancelled;
        action.close = true;
    }
    return action;
}

TWizardAction TLinkWizard::CloseBox() {
    exitResult_ = kExitCancelled;
    return TWizardAction{true, false};
}

bool TLinkWizard::leavePage(const std::string& page, TWizardAction& action) {
    if (page == "page2") return leavePage2(action);
    if (page == "page3") {
        // The period of an income-tax file is always the data's whole year; only the summary is
        // built here when the caller's file replaces "page4".
        if (caller_.present) buildSummary();
        return true;
    }
    if (page == "page4") return leavePage4();
    return true;
}

bool TLinkWizard::leavePage2(TWizardAction& action) {
    if (blank(deps_.env.DataPath) || dataRows_.empty()) {
        deps_.dm.Messages().warning(kNoDataChosenText);
        action.focusChooseButton = true;
        return false;
    }
    if (pages_.HasPage("page3")) {
        kikan_.SetKikan(acc_.SIME, acc_.KAISI, acc_.KIMATU, acc_.KISHU);
        kikan_.SetStno(acc_.StartPeriodIndex);
        kikan_.SetEdno(acc_.CurrentPeriod);
        view_.taxExclusive = acc_.TAXDEFUH == 1;
    }
    const std::string refusal = FillJobFromData(deps_.job, acc_, deps_.env.DataPath);
    if (!refusal.empty()) {
        deps_.dm.Messages().warning(refusal);
        return false;
    }
    exporting::TComDataExport& job = deps_.job;
    if (job.KindCode == "ST") {
        view_.label = kShownLabel;
        view_.bottomLabel = kShownBottomLabel;
        view_.periodVisible = false;
        view_.taxEnabled = false;
        view_.otherIncome = false;
        view_.breakdownCaption = kWagesCaption;
        if (job.SyotokuSyurui == 1 || job.SyotokuSyurui == 2) {
            view_.incomeVisible = true;
            view_.incomePlace = TGroupPlace::Period;
            view_.taxPlace = TGroupPlace::Tax;
            view_.breakdownPlace = TGroupPlace::Breakdown;
        } else {
            view_.incomeVisible = false;
            view_.breakdownPlace = TGroupPlace::Tax;
            view_.taxPlace = TGroupPlace::Period;
            if (job.SyotokuSyurui == 4) view_.breakdownCaption = kIncomeCaption;
        }
    }
    if (job.KindCode == "ST_G") job.HasuuSyoukyaku = acc_.SDAI_HASUU1;
    if (caller_.present && !pages_.HasPage("page3")) buildSummary();
    return true;
}

bool TLinkWizard::leavePage4() {
    const std::string text = trimBlanks(OutputText);
    fs::path path(text);
    if (text.empty() || !path.has_filename() || path.filename() == "." || path.filename() == "..") {
        deps_.dm.Messages().warning(kNoOutputFileText);
        pages_.SetNextCaption(pages_.NextButtonCap);
        return false;
    }
    // Where the run will write: a bare name goes to the documents folder.
    if (!path.has_parent_path()) path = fs::path(documentDir_) / path;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        deps_.dm.Messages().warning(kNoOutputFileText);
        pages_.SetNextCaption(pages_.NextButtonCap);
        return false;
    }
    const fs::path folder = path.lexically_normal().parent_path();
    if (folder == fs::path(systemDrive_)) {
        deps_.dm.Messages().warning(platform::SystemRootWarningText(systemDrive_));
        pages_.SetNextCaption(pages_.NextButtonCap);
        return false;
    }
    // A file that would destroy something (the data set's own files, a device, a database, a
    // read-only file) is refused as the command line refuses it.
    const platform::TOutputPathCheck check = platform::CheckOutputPath(path, deps_.env.DataPath);
    if (!check.ok()) {
        deps_.dm.Messages().warning(check.reason);
        pages_.SetNextCaption(pages_.NextButtonCap);
        return false;
    }
    buildSummary();
    return true;
}

void TLinkWizard::buildSummary() {
    TSummaryChoices choices;
    if (view_.incomeVisible) choices.generalIncomeKind = view_.otherIncome ? 2 : 1;
    choices.breakdowns = view_.breakdowns;
    choices.taxExclusive = view_.taxExclusive ? 1 : 0;
    choices.outputFile = trimBlanks(OutputText);
    choices.documentDir = documentDir_;
    choices.hasCaller = caller_.present;
    choices.period = TPeriodChoice{kikan_.Stno(), kikan_.Edno(), kikan_.LastNo()};
    summary_ = BuildSummary(deps_.job, choices);
}

std::string TLinkWizard::selectionParams(int syoriType) const {
    const int kind = exporting::SelectionKindOf(deps_.job.KindCode);
    std::string p = "SyoriType=" + std::to_string(syoriType) + "\rJyokenSet=1\r";
    if (kind == 2 || kind == 1) {
        p += "DataType=" + std::to_string(kind == 2 ? 2 : -13) + "\rCodeType=0\r";
    }
    p += "DataVerMajor=" + deps_.job.DataMajorVersion;
    return p;
}

void TLinkWizard::closeDataSet() {
    if (!dataSetOpen_) return;
    (void)deps_.dm.AccDatDisconnect(deps_.env.DataPath, true);
    dataSetOpen_ = false;
}

int TLinkWizard::connectData(int syoriType, bool openSelection) {
    data::TSystemDef& env = deps_.env;
    if (blank(env.DataPath)) openSelection = true;
    dataVersion_.clear();
    previousDataPath_ = env.DataPath;
    bool firstPass = true;
    for (;;) {
        int result = 1;
        if (openSelection) {
            // The data selection dialog is the module "QvDataSenkaku". It is not part of this
            // program yet: the launcher reports the missing module and the choice ends there,
            // so a data set comes only from the command line (--data) until it exists.
            result = deps_.launcher.Launch(kDataSelectionModule, 1, selectionParams(syoriType));
        }
        openSelection = true;
        const int outcome = result == 1 ? 1 : 0;
        if (result != 1 && !firstPass) env.DataPath = previousDataPath_;
        if (blank(env.DataPath)) return outcome;

        // A chosen folder is used as it is: the shared-path conversion and the fetch of a shared
        // data set belong to the data list and the shared data, which this program does not have
        // yet.

        TConnectOutcome connected;
        const std::string path = env.DataPath;
        deps_.runner.Run({kConnectingCaption, kConnectingText}, stop_, [&] {
            try {
                connected = ConnectDataSet(deps_.dm, env.HostName, path, deps_.job.RequiredVersion);
            } catch (const std::exception&) {
                // Whatever the data module did not report itself ends as a failed connection.
                connected.result = TConnectResult::ConnectFailed;
                connected.message = kConnectFailedText;
            }
        });
        dataSetOpen_ = connected.result == TConnectResult::Connected;
        if (dataSetOpen_) {
            dataVersion_ = connected.dataVersion;
            acc_ = deps_.dm.AccInf;
            return outcome;
        }
        const data::Answer answer = deps_.dm.Messages().show(data::DialogType::Confirmation,
                                                             connected.message, data::Buttons::OkCancel);
        if (answer != data::Answer::Ok) {
            env.DataPath.clear();
            return 0;
        }
        firstPass = false;
    }
}

bool TLinkWizard::chooseData(bool openSelection) {
    closeDataSet();
    const int result = connectData(kSyoriTypeLink, openSelection);
    if (result == 1) {
        dataRows_.clear();
        const std::string kindName =
            acc_.CodeTypeName.empty() ? acc_.DataTypeName : acc_.DataTypeName + "／" + acc_.CodeTypeName;
        dataRows_.emplace_back("データ区分", kindName);
        if (acc_.DATATYPE == 1) dataRows_.emplace_back("会社名", acc_.SHOUGOU);
        if (acc_.DATATYPE == 2) dataRows_.emplace_back("データ名", acc_.SHOUGOU);
        dataRows_.emplace_back("会計年度", std::to_string(acc_.NENDO) + "期");
        // The operator's era switch comes with the sign-in; without one the years are Gregorian.
        dataRows_.emplace_back("会計期間", FormatPeriodRange(acc_.KISHU, acc_.KIMATU));
        // The remembered link settings belong to the corporate kinds only.
    }
    if (blank(deps_.env.DataPath)) dataRows_.clear();
    return result == 1 && dataSetOpen_;
}

bool TLinkWizard::ChooseData() { return chooseData(true); }

bool TLinkWizard::PreselectData(const std::string& folder) {
    deps_.env.DataPath = fs::absolute(folder).lexically_normal().string();
    return chooseData(false);
}

void TLinkWizard::showRunWarnings() {
    std::vector<std::string> items = deps_.dm.Warnings.Items();
    for (const std::string& line : deps_.job.Warnings().Items()) items.push_back(line);
    deps_.dm.Warnings.Clear();
    if (items.empty()) return;
    std::string text = kRunWarningsText;
    for (std::size_t i = 0; i < items.size() && i < kWarningsShown; ++i) text += "\r" + items[i];
    if (items.size() > kWarningsShown)
        text += "\r…ほか" + std::to_string(items.size() - kWarningsShown) + "件";
    deps_.dm.Messages().warning(text);
}

TWizardAction TLinkWizard::finish() {
    TWizardAction action;
    stop_.Reset();
    int result = exporting::kExportFailed;
    std::string otherError;
    deps_.runner.Run({kCreatingCaption, kCreatingText}, stop_, [&] {
        try {
            result = deps_.job.RunExport(nullptr, &stop_);
        } catch (const std::exception& e) {
            otherError = e.what();
            result = exporting::kExportFailed;
        }
    });
    // The remembered link settings are kept by the corporate kinds only: nothing to save here.
    if (result == exporting::kExportCreated) {
        showRunWarnings();
        if (!caller_.present) deps_.dm.Messages().information(kCreatedText);
        exitResult_ = kExitCreated;
        action.close = true;
    } else if (result == exporting::kExportStopped) {
        // The wizard stays on its last page; the user may finish again, go back or cancel. A stop
        // the user asked for is confirmed; an export's own stop has shown its message already.
        if (stop_.StopRequested()) deps_.dm.Messages().information(kRunStoppedText);
        exitResult_ = kExitCancelled;
    } else {
        if (!otherError.empty()) deps_.dm.Messages().error(otherError);
        deps_.dm.Messages().error(kCreateFailedText);
        exitResult_ = kExitFailed;
        action.close = true;
    }
    return action;
}

void TLinkWizard::CloseConnections() { closeDataSet(); }

}  // namespace karuneo::shell
