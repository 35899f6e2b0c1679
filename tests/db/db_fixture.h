// A fresh embedded database in a temporary folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/database.h"
#include "db/script.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/embedded_params.h"
#include "support/firebird_environment.h"
#include "support/temp_dir.h"

namespace karuneo::db::test {

using karuneo::test::EmbeddedParams;

class DbTest : public ::testing::Test {
protected:
    void SetUp() override { db = Database::create(file("test.fdb"), EmbeddedParams()); }

    std::string file(const std::string& name) const { return (dir.path() / name).string(); }

    // Runs one statement in its own transaction.
    void exec(const std::string& sql) {
        Transaction tr(db);
        tr.start();
        Statement st(db, tr, sql);
        st.execute();
        tr.commit();
    }

    karuneo::test::TempDir dir;
    Database db;
};

}  // namespace karuneo::db::test
