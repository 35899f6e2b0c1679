// The link wizard without windows: its pages, the check made when each page is left with its
// exact message, the data connection loop with its questions, the summary and the finish with
// its results. The Qt main window shows this state and forwards its buttons here; tests drive
// it with scripted answers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/kikan_panel16_state.h"
#include "controls/wizard_state.h"
#include "data/acc_info.h"
#include "data/data_module.h"
#include "data/system_def.h"
#include "export/com_data_export.h"
#include "shell/command_line.h"
#include "shell/module_launcher.h"
#include "shell/work_runner.h"

namespace karuneo::shell {

inline constexpr const char* kNoDataChosenText =
    "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。";
inline constexpr const char* kNoOutputFileText =
    "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
inline constexpr const char* kCancelQuestionText =
    "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r";
inline constexpr const char* kCreatedText = "中間ファイルが作成されました。\r";
inline constexpr const char* kCreateFailedText = "中間ファイルの作成に失敗しました。\r";
inline constexpr const char* kRunStoppedText = "連動データの作成を中止しました。";
inline constexpr const char* kRunWarningsText = "中間ファイルを作成しましたが、次の点を確認してください。\r";

// ExitResult values handed back to the caller.
inline constexpr int kExitCreated = 0;
inline constexpr int kExitCancelled = 1;
inline constexpr int kExitFailed = 2;

// Where a group of "page3" stands: each group has its own place, and the income-tax kind moves
// some into the place of another.
enum class TGroupPlace { Period, Tax, Income, Breakdown };

// What "page3" shows.
struct TConditionsView {
    std::string label = "計算条件を指定してください。";
    std::string bottomLabel = "計算条件が正しく指定されているか確認し、[次へ]をクリックしてください。";
    bool periodVisible = true;  // 計算対象期間 with the period selector
    bool taxVisible = true;     // 消費税計算区分
    bool taxEnabled = true;
    bool taxExclusive = false;  // "税抜き" selected, else "税込み"
    TGroupPlace taxPlace = TGroupPlace::Tax;
    bool incomeVisible = false;  // 所得種類（一般）
    bool otherIncome = false;    // "その他所得用" selected, else "営業所得用"
    TGroupPlace incomePlace = TGroupPlace::Income;
    bool breakdownVisible = false;  // 連動対象項目
    bool breakdowns = false;
    std::string breakdownCaption = "「給料賃金の内訳」を始めとした情報を含める";
    TGroupPlace breakdownPlace = TGroupPlace::Breakdown;
    bool halfYearNoteVisible = false;
};

// What the window does after a button.
struct TWizardAction {
    bool close = false;              // the program ends (ExitResult says how)
    bool focusChooseButton = false;  // "データ選択を開く" gets the keyboard focus
};

// Everything the wizard needs from outside; owned by the caller and kept alive as long as it.
struct TLinkWizardDeps {
    data::TDM& dm;
    data::TSystemDef& env;
    exporting::TComDataExport& job;
    TModuleLauncher& launcher;
    TWorkRunner& runner;
};

class TLinkWizard {
public:
    // Prepares the pages for the job's kind (page set-up). `today` sets up the idle period strip.
    TLinkWizard(TLinkWizardDeps deps, TCallerLink caller, std::string documentDir, std::string systemDrive,
                Date today);
    ~TLinkWizard();
    TLinkWizard(const TLinkWizard&) = delete;
    TLinkWizard& operator=(const TLinkWizard&) = delete;

    controls::TxWizardState& Pages() { return pages_; }
    controls::TKikanPanel16State& Kikan() { return kikan_; }
    TConditionsView& Conditions() { return view_; }
    const std::vector<std::pair<std::string, std::string>>& DataRows() const { return dataRows_; }
    // The edit box of "page4".
    std::string OutputText;
    const std::vector<std::string>& Summary() const { return summary_; }
    // The two text blocks of "page1".
    std::vector<std::string> IntroTexts() const;

    int ExitResult() const { return exitResult_; }
    const TCallerLink& Caller() const { return caller_; }
    const std::string& DocumentDir() const { return documentDir_; }
    bool DataSetOpen() const { return dataSetOpen_; }
    TStopToken& StopRequest() { return stop_; }

    // Buttons.
    TWizardAction Next();
    void Back();
    TWizardAction Cancel();
    TWizardAction CloseBox();
    // "データ選択を開く": true when a data set was chosen and connected.
    bool ChooseData();
    // A data set named on the command line: the same steps as a choice from the selection dialog.
    bool PreselectData(const std::string& folder);
    // "page2" has become current with no data chosen.
    bool ChooseButtonWantsFocus() const;

    // Close query: the client data set is closed.
    void CloseConnections();

private:
    bool leavePage(const std::string& page, TWizardAction& action);
    bool leavePage2(TWizardAction& action);
    bool leavePage4();
    void buildSummary();
    int connectData(int syoriType, bool openSelection);
    bool chooseData(bool openSelection);
    void closeDataSet();
    std::string selectionParams(int syoriType) const;
    TWizardAction finish();
    void showRunWarnings();

    TLinkWizardDeps deps_;
    TCallerLink caller_;
    std::string documentDir_;
    std::string systemDrive_;
    controls::TxWizardState pages_;
    controls::TKikanPanel16State kikan_;
    TConditionsView view_;
    std::vector<std::pair<std::string, std::string>> dataRows_;
    std::vector<std::string> summary_;
    data::TACCINF acc_;
    std::string previousDataPath_;
    std::string dataVersion_;
    bool dataSetOpen_ = false;
    int exitResult_ = kExitFailed;
    TStopToken stop_;
};

}  // namespace karuneo::shell
