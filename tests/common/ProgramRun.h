// SPDX-License-Identifier: MIT
// Runs a built program for the tests and keeps what it wrote: an argument vector with no shell between,
// the environment changed where asked, a working folder of its own, and standard output and error read
// to the end. And a file's whole text.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace commontest {

// The whole text of a file; empty for one that cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number of lines of a text: its line ends.
inline int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

// The words of `text`, split at spaces: the arguments of a case table written as one string.
inline std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

using EnvChanges = std::vector<std::pair<std::string, std::string>>;

// This process's environment with the named variables changed ("" removes one).
inline std::vector<std::string> changedEnvironment(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const auto& c : changes) changed = changed || c.first == name;
        if (!changed) env.push_back(entry);
    }
    for (const auto& c : changes) {
        if (!c.second.empty()) env.push_back(c.first + "=" + c.second);
    }
    return env;
}

struct ProgramRun {
    int code = -1;  // the exit code; -1 for a program that was not started or ended by a signal
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string workingDir;  // empty: this process's
    EnvChanges env;
    std::string stdoutTo;  // a file that takes standard output in place of `out`, as `>FILE` would
};

// Runs `program` (a path, not looked up on PATH) with `args` and waits for it to end.
inline ProgramRun runCommand(const std::string& program, const std::vector<std::string>& args,
                             const RunOptions& options = {}) {
    // Everything the child needs is made before the fork: after it, the child only calls what is safe
    // there.
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> envs = changedEnvironment(options.env);
    std::vector<char*> cenv;
    for (std::string& e : envs) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const char* dir = options.workingDir.empty() ? nullptr : options.workingDir.c_str();

    ProgramRun run;
    // Standard output into a file, as the shell opens one for `>FILE`.
    int fileFd = -1;
    if (!options.stdoutTo.empty()) {
        fileFd = open(options.stdoutTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fileFd < 0) {
            run.err = "cannot open " + options.stdoutTo;
            return run;
        }
    }
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) outPipe[0] = outPipe[1] = -1;
    if (pipe2(errPipe, O_CLOEXEC) != 0) errPipe[0] = errPipe[1] = -1;
    const bool ready = outPipe[0] >= 0 && errPipe[0] >= 0;
    const int stdoutFd = fileFd >= 0 ? fileFd : outPipe[1];
    const pid_t child = ready ? fork() : -1;
    if (child == 0) {
        if (dir != nullptr && chdir(dir) != 0) _exit(127);
        if (dup2(stdoutFd, STDOUT_FILENO) < 0 || dup2(errPipe[1], STDERR_FILENO) < 0) _exit(127);
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    for (int fd : {outPipe[1], errPipe[1], fileFd}) {
        if (fd >= 0) close(fd);
    }
    if (child < 0) {
        for (int fd : {outPipe[0], errPipe[0]}) {
            if (fd >= 0) close(fd);
        }
        return run;
    }

    // Both pipes are read as they fill, so a child that writes much to one never blocks on it.
    std::string* into[2] = {&run.out, &run.err};
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int reading = 2;
    char buffer[16384];
    while (reading > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --reading;
            }
        }
    }
    for (const pollfd& p : fds) {
        if (p.fd >= 0) close(p.fd);
    }
    int status = 0;
    pid_t done;
    while ((done = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (done == child && WIFEXITED(status)) run.code = WEXITSTATUS(status);
    return run;
}

}  // namespace commontest
