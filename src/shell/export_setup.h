// The steps of the link wizard that take a client data set into the export job, shared by the
// windowed wizard and the command-line export: connecting the data set with its checks, filling
// the job when the data page is left, and the summary that moves the last choices into the job.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/acc_info.h"
#include "data/data_module.h"
#include "export/com_data_export.h"

namespace karuneo::shell {

inline constexpr const char* kConnectFailedText =
    "データの接続に失敗しました。\rデータ選択画面を開き、別のデータを選択しますか？\r";
inline constexpr const char* kNoDataRightText =
    "このデータを扱う権限がありません。\rデータ選択画面を開き、別のデータを選択しますか？\r";
inline constexpr const char* kNotIndividualText =
    "指定された会計データは個人データではありません。\rもう一度、選びなおしてください。\r";

// The question shown when the data version is below the version the program handles.
std::string OldDataVersionText(const std::string& requiredVersion);

enum class TConnectResult { Connected, ConnectFailed, BasicSettingsFailed, NoRight, OldVersion };

struct TConnectOutcome {
    TConnectResult result = TConnectResult::ConnectFailed;
    std::string message;      // the question the wizard would ask; empty when connected
    std::string failure;      // the same failure without the question, for a reader who cannot answer
    std::string hint;         // what to check, in one line naming the folder or setting
    std::string dataVersion;  // "%d.%d.%d" when read
};

// Connects the data set at `dataPath` as the data step does once a folder is chosen: the user
// database with the register flag, the basic settings, the operator's rights and the data
// version against `requiredVersion`. A refused set is closed again.
TConnectOutcome ConnectDataSet(data::TDM& dm, const std::string& host, const std::string& dataPath,
                               const std::string& requiredVersion);

// Leaving the data page: the job takes the data's particulars. Returns the warning to show when
// the kind needs an individual's data and the set is not one; empty when the job was filled.
std::string FillJobFromData(exporting::TComDataExport& job, const data::TACCINF& acc,
                            const std::string& dataPath);

// The range of the period selector: its start, its end and its last usable period.
struct TPeriodChoice {
    int first = 0;
    int last = 0;
    int final = 0;
};

struct TSummaryChoices {
    // 1 business or 2 other income; used only when the data gave a general statement (1 or 2).
    std::optional<int> generalIncomeKind;
    bool breakdowns = false;
    // 0 tax-inclusive, 1 tax-exclusive.
    int taxExclusive = 0;
    // The output file as entered; a bare name is placed in `documentDir`.
    std::string outputFile;
    std::string documentDir;
    bool hasCaller = false;  // a caller named the output file itself
    bool eraDisplay = false;
    // The period selector's range when a window shows one; the job's first, last and final
    // period take it. An income-tax file always covers the whole year, so the lines do not.
    std::optional<TPeriodChoice> period;
};

// The summary lines shown before the run; the choices are moved into the job in the same step,
// so the job always matches what the user confirmed. The agriculture statement is always read in
// the data's own tax mode, so for it the tax choice is not taken and the line shows that mode.
std::vector<std::string> BuildSummary(exporting::TComDataExport& job, const TSummaryChoices& choices);

}  // namespace karuneo::shell
