// What both link programs set up before a data set is chosen, in the order of the windowed
// start-up: the application identity, the export job with the version gate against the installed
// product, the run-time environment and the data module. The session owns all of them: the
// application context (identity, environment, message interface), the data-set session (the data
// module with its settings and caches) and the job bound to it. Two sessions in one process are
// independent and may run on two threads.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/app_info.h"
#include "data/acc_info.h"
#include "data/app_context.h"
#include "data/data_module.h"
#include "data/system_def.h"
#include "incometax/syotokuzei_data_export.h"
#include "platform/registry.h"
#include "shell/shell_error.h"

namespace karuneo::shell {

inline constexpr const char* kJobInitFailedText =
    "起動情報の初期化に失敗しました。アプリケーションを強制終了します。";

// A start-up stop: the text of the error box, and for a reader who can act on it, what to check.
class EStartupStop : public EShellError {
public:
    EStartupStop(const std::string& message, std::string hint)
        : EShellError(message), hint_(std::move(hint)) {}
    const std::string& Hint() const { return hint_; }

private:
    std::string hint_;
};

class TAppSession {
public:
    // `program` is the running program's file; `functionValue` and `outputPath` are the caller's
    // (0 and empty without one). Throws EStartupStop with the message to show.
    TAppSession(const std::filesystem::path& program, int functionValue, const std::string& outputPath);
    ~TAppSession();
    TAppSession(const TAppSession&) = delete;
    TAppSession& operator=(const TAppSession&) = delete;

    data::TAppContext& Context() { return context_; }
    const TAppInfoRec& App() const { return context_.AppInfo; }
    data::TSystemDef& Env() { return context_.Env; }
    data::TDM& DM() { return *dm_; }
    incometax::TSyotokuzeiDataExport& Job() { return *job_; }
    const platform::Registry& Registry() const { return registry_; }
    // The basic settings read by the last connection of a data set.
    const data::TACCINF& AccInfo() const { return dm_->AccInf; }

private:
    data::TAppContext context_;
    platform::Registry registry_;
    // Made before the job, which reads through it; destroyed after it (members go in reverse).
    std::unique_ptr<data::TDM> dm_;
    std::unique_ptr<incometax::TSyotokuzeiDataExport> job_;
};

}  // namespace karuneo::shell
