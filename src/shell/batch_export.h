// One export without windows: the steps the wizard takes from a chosen data set to a written file
// (connect with its checks, fill the job, the summary with the choices, the run, release the data
// set), made through one application session. The command-line program is one caller; a batch of
// data sets may run several, each session on its own thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/stop_token.h"
#include "export/com_data_export.h"
#include "shell/app_session.h"

namespace karuneo::shell {

struct TBatchRequest {
    std::string dataPath;                  // the data set's folder, absolute
    std::string outputFile;                // absolute
    std::optional<int> generalIncomeKind;  // 1 business, 2 other; general statements only
    bool breakdowns = false;
    std::optional<int> taxExclusive;  // default: the data set's own setting
    std::string documentDir;
};

enum class TBatchResult { Created, Stopped, Failed };

struct TBatchOutcome {
    TBatchResult result = TBatchResult::Failed;
    // For a failure: the text to show (the wizard's, without questions nobody can answer), and
    // what to check when there is something to name.
    std::string message;
    std::string hint;
    // What the run could not carry over exactly, the data module's and the file's.
    std::vector<std::string> warnings;
};

// Progress lines of the steps (the folder being connected, the summary); may be empty.
using TBatchNote = std::function<void(const std::string& line)>;

// Exports the data set of `request` through `session`: nothing is written unless the whole run
// succeeds, and the data set is released at the end whatever happened.
TBatchOutcome ExportDataSet(TAppSession& session, const TBatchRequest& request,
                            exporting::TExportProgress* progress = nullptr, const TStopToken* stop = nullptr,
                            const TBatchNote& note = {});

}  // namespace karuneo::shell
