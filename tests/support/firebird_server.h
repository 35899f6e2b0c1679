// A private Firebird server for client-mode tests: its own configuration, security database,
// lock folder and port on 127.0.0.1, run as user firebird and stopped when the object goes away.
//
// One server serves a whole test program: register FirebirdServerEnvironment (below) and reach it
// with SharedFirebirdServer(). It starts before the first test, so the child processes it needs
// are spawned before this process attaches any database.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "db/database.h"

namespace karuneo::test {

// The server cannot run on this machine (no server package, not root); tests skip with this text.
class FirebirdServerUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FirebirdServer {
public:
    // Prepares the configuration in a fresh temporary folder, creates the program's default login
    // (and a SYSDBA with a password made up now) in the server's own security database, starts
    // the server and waits until it accepts connections. Throws FirebirdServerUnavailable when the
    // machine cannot run one, std::runtime_error (with the server's output) when starting fails.
    FirebirdServer();
    ~FirebirdServer();  // stop(), then the temporary folder goes
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    int port() const { return port_; }
    // "localhost/<port>": the host part of a database or service name.
    std::string host() const;
    // "localhost/<port>:<file>".
    std::string databaseName(const std::filesystem::path& file) const;
    // "localhost/<port>:service_mgr".
    std::string serviceManager() const;

    // The programs' default database login, as a user of this server (may create databases).
    db::ConnectParams login() const;
    // SYSDBA of this server only.
    db::ConnectParams sysdba() const;

    // A folder the server can write into; tests make their own subfolders (see ShareWithServer).
    const std::filesystem::path& dataRoot() const { return dataRoot_; }

    // Gives the server's user access to a file or a folder tree made by this (root) process:
    // group firebird, files 0660, folders 0770.
    static void ShareWithServer(const std::filesystem::path& path);

    // SIGTERM, up to 15 s for the process to end, then SIGKILL. Safe to call twice.
    void stop() noexcept;
    // Starts the stopped server again with the same configuration, users and port, and waits until
    // it accepts connections (for tests that take the server away mid-run). Does nothing while it
    // runs; throws as the constructor does when it will not start.
    void restart();
    bool running() const { return pid_ > 0; }

private:
    void prepareConfiguration();
    void createUsers();
    void start();
    std::string logTail() const;

    std::filesystem::path root_;
    std::filesystem::path configDir_;
    std::filesystem::path dataRoot_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string sysdbaPassword_;
};

// The server of this test program; nullptr until FirebirdServerEnvironment started it, or when it
// could not be started (then SharedFirebirdServerProblem() says why).
FirebirdServer* SharedFirebirdServer();
const std::string& SharedFirebirdServerProblem();
// Whether the problem is only that the machine cannot run a server (skip) rather than a failure.
bool SharedFirebirdServerUnavailable();

class FirebirdServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Fixture base: skips when the machine has no server, fails when it would not start, and gives
// each test a folder of its own below the server's data root.
class FirebirdServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FirebirdServer& server() { return *server_; }
    // Created in SetUp, shared with the server, removed in TearDown.
    const std::filesystem::path& folder() const { return folder_; }

private:
    FirebirdServer* server_ = nullptr;
    std::filesystem::path folder_;
};

}  // namespace karuneo::test
