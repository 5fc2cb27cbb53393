// SPDX-License-Identifier: MIT
// Runs a program as a child process for the tests: argument vector, environment changes, standard
// output and error captured on threads of their own (so a chatty child never blocks on a full pipe),
// and waits that end on a condition or a deadline, never on a guess.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ProgramRun.h"

namespace shelltest {

struct ChildRun {
    int status = -1;  // the exit code, or 128 + the signal
    std::string out;
    std::string err;
};

// A child's environment: this process's with the named variables changed.
using commontest::changedEnvironment;
using commontest::EnvChanges;

// Where the child's standard error goes: read by the test, or a pipe whose reading end is already
// closed (a launcher's log that went away: every write to it fails).
enum class ErrorStream { Read, Broken };

class Child {
  public:
    Child(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env = {},
          ErrorStream errorStream = ErrorStream::Read) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (std::string& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        std::vector<std::string> envs = changedEnvironment(env);
        std::vector<char*> cenv;
        for (std::string& e : envs) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        int outPipe[2];
        int errPipe[2];
        if (pipe2(outPipe, O_CLOEXEC) != 0) return;
        if (pipe2(errPipe, O_CLOEXEC) != 0) {
            close(outPipe[0]);
            close(outPipe[1]);
            return;
        }
        if (errorStream == ErrorStream::Broken) {
            close(errPipe[0]);
            errPipe[0] = -1;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        // The child starts with the usual signal dispositions and none blocked, whatever the test's
        // own runner left ignored (a shell's background job ignores SIGINT, nohup SIGHUP).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGTERM}) sigaddset(&defaults, sig);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawnp(&pid_, program.c_str(), &actions, &attributes, cargv.data(), cenv.data()) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(outPipe[1]);
        close(errPipe[1]);
        outReader_ = std::thread([this, fd = outPipe[0]] { drain(fd, out_); });
        if (errPipe[0] >= 0) errReader_ = std::thread([this, fd = errPipe[0]] { drain(fd, err_); });
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            wait();
        }
        joinReaders();
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int sig) const {
        if (pid_ > 0) kill(pid_, sig);
    }

    // Waits until the standard output so far satisfies `done`; false at the deadline or when the
    // child closed it first.
    bool waitForOutput(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return done(out_) || outClosed_; }) && done(out_);
    }
    std::string output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return out_;
    }

    // Waits for the child to end; one still running at the deadline is killed (its status then
    // says SIGKILL), so a child that hangs fails the test instead of stopping it.
    ChildRun wait(std::chrono::milliseconds limit = std::chrono::minutes(2)) {
        ChildRun run;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        pid_t done = 0;
        while (pid_ > 0 && !waited_ && (done = waitpid(pid_, &status, WNOHANG)) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                done = waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the next look, not a guess
        }
        if (done == pid_) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        waited_ = true;
        joinReaders();
        std::lock_guard<std::mutex> lock(mutex_);
        run.out = out_;
        run.err = err_;
        return run;
    }

  private:
    void drain(int fd, std::string& into) {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            std::lock_guard<std::mutex> lock(mutex_);
            into.append(buffer, static_cast<std::size_t>(n));
            changed_.notify_all();
        }
        close(fd);
        std::lock_guard<std::mutex> lock(mutex_);
        if (&into == &out_) outClosed_ = true;
        changed_.notify_all();
    }
    void joinReaders() {
        if (outReader_.joinable()) outReader_.join();
        if (errReader_.joinable()) errReader_.join();
    }

    pid_t pid_ = -1;
    bool waited_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string out_;
    std::string err_;
    bool outClosed_ = false;
    std::thread outReader_;
    std::thread errReader_;
};

}  // namespace shelltest
