#include "shell/app_session.h"

#include <cstdio>

#include "data/environment.h"
#include "engine/balance.h"
#include "shell/startup.h"

namespace karuneo::shell {

namespace fs = std::filesystem;

namespace {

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
    TAppInfoRec& app = data::AppInfo();
    if (auto stop = AppInfoStop(ReadAppInfo(appInfoFile, app), appInfoFile))
        throw EStartupStop(stop.message, stop.hint);

    job_ = std::make_unique<incometax::TSyotokuzeiDataExport>(program.string(), functionValue, outputPath,
                                                              app, registry_);
    if (job_->TargetProductName.empty()) throw EStartupStop(kJobInitFailedText, "");
    if (auto stop = VersionGateStop(job_->ProductVersion, job_->RequiredVersion, app.Zaimu.AppTitle,
                                    registry_.file()))
        throw EStartupStop(stop.message, stop.hint);

    data::TSystemDef& env = data::SystemDef();
    try {
        data::InitEnvironment(env, app);
    } catch (const data::EnvironmentError& e) {
        throw EStartupStop(e.what(), "");
    } catch (const std::exception& e) {
        throw EStartupStop(withDisplayName(data::kInitFailedText, env.AppDisplayName), e.what());
    }
    // Nobody signs in yet: whoever may read a data set's folder may export it.
    env.Operator.unrestricted = true;

    dm_ = std::make_unique<data::TDM>();
    data::SetDM(dm_.get());
    engine::RegisterTotalLayoutHook();
}

TAppSession::~TAppSession() { data::SetDM(nullptr); }

const TAppInfoRec& TAppSession::App() const { return data::AppInfo(); }

data::TSystemDef& TAppSession::Env() { return data::SystemDef(); }

const data::TACCINF& TAppSession::AccInfo() { return data::AccInf(); }

}  // namespace karuneo::shell
