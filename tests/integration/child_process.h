// Running the programs as child processes that a test can signal and wait for, with their output
// in a file: what popen cannot give (the process id, the signal that ended it).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace karuneo::test {

struct ChildEnd {
    bool exited = false;
    int code = -1;   // the exit code when it exited
    int signal = 0;  // the signal that ended it otherwise
    std::chrono::duration<double> took{};
};

class ChildProcess {
public:
    // Starts `argv` with the environment of the test plus `env` ("NAME=value"), standard output
    // and error going to `log`.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::filesystem::path& log)
        : started_(std::chrono::steady_clock::now()) {
        std::vector<std::string> envText;
        for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
        envText.insert(envText.end(), env.begin(), env.end());
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Never with a pid of 0 or -1: those would reach the test's own group or every process.
    void Signal(int signal) const {
        if (pid_ > 0 && !ended_) ::kill(pid_, signal);
    }

    ChildEnd Wait() {
        ChildEnd end;
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) {
            ended_ = true;
            end.exited = WIFEXITED(status);
            end.code = end.exited ? WEXITSTATUS(status) : -1;
            end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        end.took = std::chrono::steady_clock::now() - started_;
        return end;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace karuneo::test
