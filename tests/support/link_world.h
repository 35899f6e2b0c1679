// A private installation for the link wizard: data root, registry naming the installed product,
// a documents folder, and client data sets made by the same code as karuneo-admin (each kind once
// per test program). The application session is the one both programs start with.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "admin/admin_commands.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/app_info.h"
#include "platform/registry.h"
#include "shell/app_session.h"
#include "support/files.h"
#include "support/firebird_environment.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace karuneo::test {

// Data sets shared by the tests of one program; made on first use.
inline std::filesystem::path SharedDataSet(admin::BooksKind kind) {
    static TempDir dir;
    static std::map<admin::BooksKind, std::filesystem::path> made;
    auto it = made.find(kind);
    if (it != made.end()) return it->second;
    const std::filesystem::path folder = dir.path() / ("set" + std::to_string(static_cast<int>(kind)));
    admin::CreateUserDatabase(folder, admin::GenerateBooks(kind, 2025, 3, 200));
    made[kind] = folder;
    return folder;
}

class LinkWorld {
public:
    LinkWorld() {
        std::filesystem::create_directories(documents());
        platform::Registry registry(dir_.path() / "registry.ini");
        registry.writeValue(admin::InstalledProductKey(DefaultAppInfo()), "Product", "QUILLEX財務 8");
        registry.writeValue(admin::InstalledProductKey(DefaultAppInfo()), "Version", "8.1.0");
    }

    std::filesystem::path root() const { return dir_.path(); }
    std::filesystem::path documents() const { return dir_.path() / "Documents"; }
    // The program file the session is started for: AppInfo.ini beside it is the build's.
    static std::filesystem::path program() {
        return std::filesystem::path(KARUNEO_BINARY_DIR) / "karuneo-link";
    }

    std::unique_ptr<shell::TAppSession> start(int functionValue = 0, const std::string& outputPath = {}) {
        auto session = std::make_unique<shell::TAppSession>(program(), functionValue, outputPath);
        session->Env().DataPath.clear();
        return session;
    }

private:
    TempDir dir_;
    ScopedEnv dataRoot_{"KARUNEO_DATA_ROOT", (dir_.path() / "common").string()};
    ScopedEnv registry_{"KARUNEO_REGISTRY", (dir_.path() / "registry.ini").string()};
};

}  // namespace karuneo::test
