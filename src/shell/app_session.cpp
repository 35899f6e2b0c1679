/*
 * Builds one application session in the order start-up needs. It reads the application identity
 * from AppInfo.ini beside the program, makes the data module and the export job on the shared
 * context and registry, passes the version gate, then initializes the run-time environment. Each
 * failure along the way is turned into an EStartupStop carrying the text to show and, where there
 * is one, a hint.
 */
#include "shell/app_session.h"

#include <cstdio>

#include "data/environment.h"
#include "shell/startup.h"

namespace karuneo::shell {

namespace fs = std::filesystem;

namespace {

// Only the first "%s" is replaced; a pattern without one comes back unchanged.
std::string withDisplayName(const char* pattern, const std::string& name) {
    std::string text = pattern;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

TAppSession::TAppSession(const fs::path& program, int functionValue, const std::string& outputPath)
    : registry_(platform::Registry::DefaultFile()) {
    const fs::path appInfoFile = program.parent_path() / "AppInfo.ini";
    TAppInfoRec& app = context_.AppInfo;
    if (auto stop = AppInfoStop(ReadAppInfo(appInfoFile, app), appInfoFile))
        throw EStartupStop(stop.message, stop.hint);

    // The data module opens nothing until a data set is chosen; the job reads through it.
    dm_ = std::make_unique<data::TDM>(context_);
    job_ = std::make_unique<incometax::TSyotokuzeiDataExport>(program.string(), functionValue, outputPath,
                                                              context_, registry_);
    job_->SetDataModule(dm_.get());
    // An empty product name after construction is taken as the job's initialization failure.
    if (job_->TargetProductName.empty()) throw EStartupStop(kJobInitFailedText, "");
    if (auto stop = VersionGateStop(job_->ProductVersion, job_->RequiredVersion, app.Zaimu.AppTitle,
                                    registry_.file()))
        throw EStartupStop(stop.message, stop.hint);

    data::TSystemDef& env = context_.Env;
    // The environment's own error is caught first so its text is shown as is; any other exception
    // gets the generic text with the display name, and its message becomes the hint.
    try {
        data::InitEnvironment(env, app);
    } catch (const data::EEnvironmentError& e) {
        throw EStartupStop(e.what(), "");
    } catch (const std::exception& e) {
        throw EStartupStop(withDisplayName(data::kInitFailedText, env.AppDisplayName), e.what());
    }
    // Nobody signs in yet: whoever may read a data set's folder may export it.
    env.Operator.unrestricted = true;
}

TAppSession::~TAppSession() = default;

}  // namespace karuneo::shell
