#include "shell/work_runner.h"

namespace karuneo::shell {

void TStoppableProgress::Step(std::string_view stage) {
    // The export's own stop code: the run reports "stopped" and saves nothing.
    if (stop_.Requested())
        throw exporting::EDataExportError(kRunStoppedText, "", exporting::kExportStopCode6);
    if (inner_) inner_->Step(stage);
}

}  // namespace karuneo::shell
