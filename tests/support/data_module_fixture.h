// A data module on real embedded databases in a temporary folder, in an application context of
// the test's own: the run-time environment, the identity and the scripted messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "admin/books.h"
#include "admin/database_file.h"
#include "admin/schema_text.h"
#include "admin/system_database.h"
#include "admin/user_database.h"
#include "core/app_info.h"
#include "core/date.h"
#include "core/login_defaults.h"
#include "data/acc_info.h"
#include "data/app_context.h"
#include "data/data_module.h"
#include "data/error_report.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/firebird_environment.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace karuneo::data::test {

namespace fs = std::filesystem;

class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KARUNEO_DATA_ROOT", dir.path().c_str(), 1);
        setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
        TSystemDef& def = context.Env;
        def.DataDir = dir.path().string();
        def.LogDir = (dir.path() / "log").string();
        def.InstallDir = dir.path().string();
        def.SysDataDir = (dir.path() / "sys").string();
        def.SystemDir = "/usr";
        def.DbUser = DefaultDbUser();
        def.DbPassword = DefaultDbPassword();
        def.MachineName = "testpc";
        def.Operator.code = admin::SignInCode(1);
        def.Operator.name = "管理者";
        def.Operator.jobClass = 9;
        fs::create_directories(def.LogDir);
    }

    void TearDown() override {
        dm.Caches.Clear();
        dm.IBDatabaseDEF.forceClose();
        dm.IBDatabaseDAT.forceClose();
        unsetenv("KARUNEO_DATA_ROOT");
        unsetenv("XDG_DATA_HOME");
    }

    // The system database as the installer makes it, in context.Env.SysDataDir.
    void makeSystemDatabase() {
        admin::SystemDatabaseOptions o;
        o.folder = context.Env.SysDataDir;
        o.slotRoot = dir.path() / "data";
        o.dataListCount = 3;
        o.login = dm.ConnectionParams();
        admin::CreateSystemDatabase(o);
    }

    // A user database with the schema, the basic-settings row and, unless `version` is false, the
    // data version 8.1.2; returns its folder. The schema is made once per test program and copied.
    std::string makeUserDatabase(const std::string& name, bool version = true, int dataType = 2,
                                 int codeType = 1) {
        const fs::path folder = dir.path() / name;
        fs::create_directories(folder);
        const fs::path file = folder / context.AppInfo.Zaimu.DataFile;
        fs::copy_file(userSchemaTemplate(), file);
        db::Database d = db::Database::attach(file.string(), dm.ConnectionParams());
        {
            db::Transaction tr(d);
            tr.start();
            db::Statement st(
                d, tr,
                "INSERT INTO ACCDEF1 (REC, SHOUGOU, DATATYPE, CODETYPE, NENDO, KISHU, KIMATU, KAISI) "
                "VALUES (1, :SHOUGOU, :DT, :CT, 5, :KISHU, :KIMATU, :KISHU)");
            st.setString("SHOUGOU", "山田商店");
            st.setInt("DT", dataType);
            st.setInt("CT", codeType);
            st.setDate("KISHU", EncodeDateOrZero(2023, 1, 1));
            st.setDate("KIMATU", EncodeDateOrZero(2023, 12, 31));
            st.execute();
            if (version) {
                db::Statement v(d, tr,
                                "INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 8, 1, 2)");
                v.execute();
            }
            tr.commit();
        }
        d.detach();
        return folder.string();
    }

    // An empty user database with the whole schema, made on first use and kept for the program.
    static fs::path userSchemaTemplate() {
        static karuneo::test::TempDir templateDir;
        const fs::path file = templateDir.path() / "template.fdb";
        if (!fs::exists(file))
            admin::CreateDatabaseFile(file, WithDefaultLogin<db::ConnectParams>(), schema::UserSchemaSql());
        return file;
    }

    // Writes generated books as the data set in dir/<name>, connects the data module to it and
    // loads its accounting information as of 1 February 2024 (after the books' year).
    void openGenerated(const admin::Books& books, const std::string& name = "gen") {
        admin::UserDatabaseOptions o;
        o.folder = dir.path() / name;
        o.login = dm.ConnectionParams();
        admin::CreateUserDatabase(o, books);
        ASSERT_TRUE(dm.fnAccDatConnected({}, o.folder.string()));
        ASSERT_TRUE(fnGetAccInfo(dm, EncodeDateOrZero(2024, 2, 1)));
    }

    // Runs statements on the open user database of the data module in a transaction of their own.
    void execDat(const std::string& sql) {
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement st(dm.IBDatabaseDAT, tr, sql);
        st.execute();
        tr.commit();
    }
    void execDef(const std::string& sql) {
        db::Transaction tr(dm.IBDatabaseDEF);
        tr.start();
        db::Statement st(dm.IBDatabaseDEF, tr, sql);
        st.execute();
        tr.commit();
    }

    bool shownContaining(const std::string& text) const {
        for (const auto& s : messages.shown)
            if (s.text.find(text) != std::string::npos) return true;
        return false;
    }

    karuneo::test::TempDir dir;
    TAppContext context;
    karuneo::test::ScriptedMessages messages{context};
    TDM dm{context};
};

}  // namespace karuneo::data::test
