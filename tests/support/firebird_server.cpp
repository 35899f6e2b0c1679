#include "support/firebird_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "core/login_defaults.h"
#include "core/unique_fd.h"

// The parent's environment, which Spawn copies into each child's environment.
extern char** environ;

namespace karuneo::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Fixed absolute paths; the constructor checks that the three programs are executable before it
// creates anything.
constexpr const char* kServerProgram = "/usr/sbin/firebird";
constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr const char* kIsql = "/usr/bin/isql-fb";
constexpr const char* kConfigDir = "/etc/firebird/3.0";
constexpr const char* kSecurityDatabase = "/var/lib/firebird/3.0/system/security3.fdb";
// Used both as the user name and as the group name that are looked up.
constexpr const char* kServerUser = "firebird";

// The keys this server sets in firebird.conf; any active line with one of them is dropped first,
// because the first occurrence of a key wins.
const std::vector<std::string> kOwnKeys = {"RemoteBindAddress", "RemoteServicePort", "AuthServer",
                                           "UserManager",       "WireCrypt",         "SecurityDatabase"};

// The folder of the engine's own files (messages, intl), found rather than assumed per architecture.
fs::path EngineLibraryDir() {
    // The first entry of /usr/lib in directory order whose firebird/3.0 holds intl/libfbintl.so
    // wins; the error code makes an unreadable candidate count as absent instead of throwing.
    for (const fs::directory_entry& e : fs::directory_iterator("/usr/lib")) {
        fs::path candidate = e.path() / "firebird" / "3.0";
        std::error_code ec;
        if (fs::exists(candidate / "intl" / "libfbintl.so", ec)) return candidate;
    }
    throw FirebirdServerUnavailable("no Firebird 3.0 engine folder with intl/libfbintl.so below /usr/lib");
}

gid_t ServerGroup() {
    const group* g = ::getgrnam(kServerUser);
    if (g == nullptr)
        throw FirebirdServerUnavailable("no group firebird: the server package is not installed");
    return g->gr_gid;
}

// Turns a nonzero return of a POSIX call into a std::system_error that carries errno and the given
// text.
void Check(int rc, const std::string& what) {
    if (rc != 0) throw std::system_error(errno, std::generic_category(), what);
}

std::string RandomPassword() {
    static constexpr char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device rd;
    // sizeof counts the terminating NUL, so the last valid character index is sizeof kChars - 2.
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::string s;
    for (int i = 0; i < 20; ++i) s += kChars[pick(rd)];
    return s;
}

// Doubles each single quote and wraps the text in quotes, so it's becomes 'it''s'.
std::string SqlQuoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A port on 127.0.0.1 that nobody listens on at this moment.
int FreePort() {
    // The zeroed sin_port binds port 0, so the kernel picks a free port, and getsockname reads it
    // back. The socket closes when fd goes out of scope, so the port is free again by the time the
    // server binds it.
    const UniqueFd fd(::socket(AF_INET, SOCK_STREAM, 0));
    if (!fd) throw std::system_error(errno, std::generic_category(), "socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int rc = ::bind(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (rc == 0) rc = ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&a), &len);
    if (rc != 0) throw std::system_error(errno, std::generic_category(), "finding a free port");
    return ntohs(a.sin_port);
}

// A connect succeeds only while something listens on the port; start uses this as its readiness
// probe.
bool Accepts(int port) {
    const UniqueFd fd(::socket(AF_INET, SOCK_STREAM, 0));
    if (!fd) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

// Starts a program with extra environment variables and stdout/stderr into `output`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const fs::path& output) {
    // Drops an inherited entry whose NAME= prefix equals that of an extra entry, so FIREBIRD=...
    // in extraEnv replaces an inherited FIREBIRD rather than sitting next to it.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const std::string& x : extraEnv)
            if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // The char pointers point into argv and env, which outlive the posix_spawn call. args[0] is
    // used as a path, not searched on PATH, so callers pass absolute programs.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdin reads /dev/null. Stdout is appended to output, created 0600 if missing, and stderr is
    // a duplicate of stdout, so both streams land in one file.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno, so rc goes into the
    // exception.
    if (rc != 0) throw std::system_error(rc, std::generic_category(), "starting " + argv[0]);
    return pid;
}

// The exit status of a finished child, -1 when it did not end normally.
int WaitFor(pid_t pid) {
    int status = 0;
    // Retries while waitpid is interrupted by a signal; any other failure reports -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Keeps each owner (uid -1 leaves it unchanged) and gives group firebird read and write access:
// 0770 for folders, 0660 for files. A folder's whole tree is covered.
void FirebirdServer::ShareWithServer(const fs::path& path) {
    const gid_t gid = ServerGroup();
    auto share = [&](const fs::path& p) {
        Check(::chown(p.c_str(), static_cast<uid_t>(-1), gid), "chown " + p.string());
        const bool folder = fs::is_directory(p);
        Check(::chmod(p.c_str(), folder ? 0770 : 0660), "chmod " + p.string());
    };
    share(path);
    if (fs::is_directory(path)) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(path)) share(e.path());
    }
}

FirebirdServer::FirebirdServer() {
    // Root is needed to chown to the firebird group and to let setpriv switch to user firebird.
    if (::geteuid() != 0) throw FirebirdServerUnavailable("starting a server as user firebird needs root");
    for (const char* program : {kServerProgram, kSetpriv, kIsql}) {
        if (::access(program, X_OK) != 0)
            throw FirebirdServerUnavailable(std::string(program) + " is missing (scripts/setup installs it)");
    }
    if (::getpwnam(kServerUser) == nullptr) throw FirebirdServerUnavailable("no user firebird");

    // mkdtemp replaces the XXXXXX in place, which is why the pattern is passed as a writable
    // buffer.
    std::string pattern = (fs::temp_directory_path() / "karuneo-fbserver-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot create the server's folder");
    root_ = pattern;
    // stop returns at once while pid_ is not positive, so a failure before start only removes the
    // folder.
    try {
        prepareConfiguration();
        createUsers();
        start();
    } catch (...) {
        stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
        throw;
    }
}

FirebirdServer::~FirebirdServer() {
    stop();
    std::error_code ec;  // a left-over temporary folder is harmless; a throwing destructor is not
    fs::remove_all(root_, ec);
}

// Uses the host/port form of a Firebird connection string; databaseName appends :path and
// serviceManager appends :service_mgr.
std::string FirebirdServer::host() const { return "localhost/" + std::to_string(port_); }
std::string FirebirdServer::databaseName(const fs::path& file) const { return host() + ":" + file.string(); }
std::string FirebirdServer::serviceManager() const { return host() + ":service_mgr"; }

// The same user and password that createUsers writes into the security database.
db::ConnectParams FirebirdServer::login() const { return WithDefaultLogin<db::ConnectParams>(); }

db::ConnectParams FirebirdServer::sysdba() const {
    db::ConnectParams p;
    p.user = "SYSDBA";
    p.password = sysdbaPassword_;
    return p;
}

void FirebirdServer::prepareConfiguration() {
    configDir_ = root_ / "conf";
    dataRoot_ = root_ / "data";
    for (const fs::path& d : {configDir_, configDir_ / "intl", dataRoot_, root_ / "lock"})
        fs::create_directories(d);
    fs::create_directories(root_ / "setup-lock");

    // Copies, never links: the engine refuses SJIS_0208 when intl is reached through a symlink.
    for (const fs::directory_entry& e : fs::directory_iterator(kConfigDir)) {
        // The password file of the system installation is left out, as is anything that is not a
        // regular file.
        if (e.path().filename() == "SYSDBA.password" || !e.is_regular_file()) continue;
        fs::copy_file(e.path(), configDir_ / e.path().filename());
    }
    const fs::path engineDir = EngineLibraryDir();
    fs::copy_file(engineDir / "intl" / "libfbintl.so", configDir_ / "intl" / "libfbintl.so");
    fs::copy_file(engineDir / "intl" / "fbintl.conf", configDir_ / "intl" / "fbintl.conf");
    std::error_code ec;
    fs::copy_file(engineDir / "firebird.msg", configDir_ / "firebird.msg", ec);  // texts only

    const fs::path security = root_ / "security3.fdb";
    fs::copy_file(kSecurityDatabase, security);
    // Chosen here because the port is written into firebird.conf below.
    port_ = FreePort();

    std::istringstream conf(ReadWhole(configDir_ / "firebird.conf"));
    std::ostringstream edited;
    // Drops a line that starts with one of the keys, followed by optional spaces and then '='. So
    // "WireCrypt = Required" goes, while a commented "#WireCrypt" or a longer key such as
    // "WireCryptX" stays.
    for (std::string line; std::getline(conf, line);) {
        bool own = false;
        for (const std::string& key : kOwnKeys) {
            if (line.rfind(key, 0) == 0 && line.find_first_not_of(' ', key.size()) != std::string::npos &&
                line[line.find_first_not_of(' ', key.size())] == '=')
                own = true;
        }
        if (!own) edited << line << '\n';
    }
    // These lines replace the dropped ones, so each of these keys occurs once, with this server's
    // value.
    edited << "RemoteBindAddress = 127.0.0.1\n"
           << "RemoteServicePort = " << port_ << '\n'
           << "AuthServer = Srp, Legacy_Auth\n"
           << "UserManager = Srp, Legacy_UserManager\n"
           << "WireCrypt = Enabled\n"
           << "SecurityDatabase = " << security.string() << '\n';
    std::ofstream(configDir_ / "firebird.conf", std::ios::trunc) << edited.str();

    std::istringstream aliases(ReadWhole(configDir_ / "databases.conf"));
    std::ostringstream aliasesEdited;
    for (std::string line; std::getline(aliases, line);) {
        // Repoints the security.db alias at the copied security database, so the system one is not
        // used.
        if (line.rfind("security.db", 0) == 0) line = "security.db = " + security.string();
        aliasesEdited << line << '\n';
    }
    std::ofstream(configDir_ / "databases.conf", std::ios::trunc) << aliasesEdited.str();

    // The server reads its configuration and writes its security database, locks and data as
    // user firebird; the set-up locks stay root's own.
    ShareWithServer(root_);
    // ShareWithServer set this folder to 0770 just above, so the chmod has to come after it.
    Check(::chmod((root_ / "setup-lock").c_str(), 0700), "chmod setup-lock");
}

void FirebirdServer::createUsers() {
    // Embedded access as root is SYSDBA without a password; the users go into this server's own
    // security database because the copied configuration names it.
    sysdbaPassword_ = RandomPassword();
    const db::ConnectParams user = login();
    // The script holds both passwords; it lies in the root-only setup-lock folder and is removed
    // once isql has finished.
    const fs::path script = root_ / "setup-lock" / "users.sql";
    {
        std::ofstream out(script);
        out << "CREATE OR ALTER USER SYSDBA PASSWORD " << SqlQuoted(sysdbaPassword_) << " USING PLUGIN Srp;\n"
            << "CREATE OR ALTER USER " << user.user << " PASSWORD " << SqlQuoted(user.password)
            << " USING PLUGIN Srp;\n"
            << "GRANT CREATE DATABASE TO USER " << user.user << ";\n"
            << "COMMIT;\n";
    }
    const fs::path output = root_ / "setup-lock" / "users.log";
    // The database is given as a plain path, so isql opens it through the embedded engine as
    // SYSDBA without a password. FIREBIRD points at the copied configuration, and FIREBIRD_LOCK
    // keeps the lock files of this run apart from the server's.
    const pid_t pid = Spawn(
        {kIsql, "-q", "-b", "-user", "SYSDBA", "-i", script.string(), (root_ / "security3.fdb").string()},
        {"FIREBIRD=" + configDir_.string(), "FIREBIRD_LOCK=" + (root_ / "setup-lock").string()}, output);
    const int rc = WaitFor(pid);
    fs::remove(script);
    const std::string said = ReadWhole(output);
    // isql can exit 0 while still reporting a failed statement, so the exit status and the output
    // are both checked.
    if (rc != 0 || said.find("Statement failed") != std::string::npos)
        throw std::runtime_error("creating the server's users failed (exit " + std::to_string(rc) + "):\n" +
                                 said);
}

void FirebirdServer::start() {
    const fs::path output = root_ / "server.log";
    // setpriv runs the server with the uid and gid of firebird and that user's supplementary
    // groups.
    pid_ = Spawn({kSetpriv, "--reuid=firebird", "--regid=firebird", "--init-groups", kServerProgram},
                 {"FIREBIRD=" + configDir_.string(), "FIREBIRD_LOCK=" + (root_ / "lock").string()}, output);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    // Polls every 20 ms for up to 15 s. Resetting pid_ after an early exit stops stop from
    // signalling a child that has already been reaped.
    while (!Accepts(port_)) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the Firebird server ended at start-up:\n" + logTail());
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the Firebird server did not listen on port " + std::to_string(port_) +
                                     " within 15 s:\n" + logTail());
        std::this_thread::sleep_for(20ms);
    }
}

void FirebirdServer::stop() noexcept {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    int status = 0;
    // waitpid returns 0 while the child still runs; after 15 s it gets SIGKILL and a blocking
    // wait.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // It has been seen to ignore SIGTERM now and then.
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    pid_ = -1;
}

// Starts again only after a stop, on the same port and configuration; a running server is left
// alone.
void FirebirdServer::restart() {
    if (pid_ > 0) return;
    start();
}

std::string FirebirdServer::logTail() const {
    std::string text = ReadWhole(root_ / "server.log");
    // Keeps only the last 4000 bytes of the log so that error messages stay readable.
    if (text.size() > 4000) text = text.substr(text.size() - 4000);
    return text.empty() ? "(no output)" : text;
}

// --- The shared server of a test program ------------------------------------------------------

namespace {
// Function-local statics hold the program's single server and its start-up outcome for all
// fixtures.
std::unique_ptr<FirebirdServer>& SharedSlot() {
    static std::unique_ptr<FirebirdServer> server;
    return server;
}
std::string& Problem() {
    // Stays this text when SetUp never ran; it is cleared once a server starts.
    static std::string problem = "the server environment was not registered";
    return problem;
}
bool& Unavailable() {
    static bool unavailable = false;
    return unavailable;
}
}  // namespace

FirebirdServer* SharedFirebirdServer() { return SharedSlot().get(); }
const std::string& SharedFirebirdServerProblem() { return Problem(); }
bool SharedFirebirdServerUnavailable() { return Unavailable(); }

// Only FirebirdServerUnavailable marks the server unavailable, which makes tests skip; any other
// failure keeps the flag false, so tests fail and show the problem.
void FirebirdServerEnvironment::SetUp() {
    try {
        SharedSlot() = std::make_unique<FirebirdServer>();
        Problem().clear();
    } catch (const FirebirdServerUnavailable& e) {
        Unavailable() = true;
        Problem() = e.what();
    } catch (const std::exception& e) {
        Problem() = e.what();
    }
}

// Destroying the server stops its process and removes its folder.
void FirebirdServerEnvironment::TearDown() { SharedSlot().reset(); }

void FirebirdServerTest::SetUp() {
    server_ = SharedFirebirdServer();
    if (server_ == nullptr) {
        if (SharedFirebirdServerUnavailable())
            GTEST_SKIP() << "no Firebird server here: " << SharedFirebirdServerProblem();
        FAIL() << "the Firebird server did not start: " << SharedFirebirdServerProblem();
    }
    // Each test gets its own folder under the data root, shared with the server so that it can
    // create databases there.
    std::string pattern = (server_->dataRoot() / "test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    folder_ = pattern;
    FirebirdServer::ShareWithServer(folder_);
}

void FirebirdServerTest::TearDown() {
    // folder_ stays empty when SetUp skipped or failed before making the folder.
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

}  // namespace karuneo::test
