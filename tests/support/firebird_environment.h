// Included by every test program that opens databases: shuts the client library (and the
// embedded engine in this process) down after the last test, so no engine thread outlives main.
#pragma once

#include <gtest/gtest.h>

#include "db/database.h"

namespace karuneo::test {

class FirebirdEnvironment : public ::testing::Environment {
public:
    void TearDown() override { karuneo::db::ShutdownClientLibrary(); }
};

inline ::testing::Environment* const kFirebirdEnvironment =
    ::testing::AddGlobalTestEnvironment(new FirebirdEnvironment);

}  // namespace karuneo::test
