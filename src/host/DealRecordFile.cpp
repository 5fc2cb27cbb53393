// SPDX-License-Identifier: MIT
#include "host/DealRecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Settings.h"

namespace dealfile {

std::string pathBeside(const std::string& settingsPath) {
    return (std::filesystem::path(settingsPath).parent_path() / kFileName).string();
}

ReadState readText(const std::string& path, std::string& text, std::string& problem) {
    text.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadState::None;
        problem = std::string("cannot be looked at: ") + std::strerror(errno);
        return ReadState::Bad;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = "is not a file";
        return ReadState::Bad;
    }
    if (static_cast<std::size_t>(st.st_size) > kMaxFileSize) {
        problem = "is too large to be a record of a deal";
        return ReadState::Bad;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return ReadState::Bad;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return ReadState::Bad;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxFileSize) {
            problem = "is too large to be a record of a deal";
            ::close(fd);
            return ReadState::Bad;
        }
    }
    ::close(fd);
    return ReadState::Read;
}

void setAside(const std::string& path, const std::string& problem) {
    const std::string aside = path + ".bad";
    std::error_code ec;
    if (std::filesystem::is_directory(aside, ec)) std::filesystem::remove_all(aside, ec);
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        std::fprintf(stderr, "deal record: %s %s; kept as %s, and a new deal starts\n", path.c_str(),
                     problem.c_str(), aside.c_str());
        return;
    }
    // It cannot be moved (the folder is read-only): it is left where it is and not read again this run.
    std::fprintf(stderr, "deal record: %s %s (and could not be kept aside: %s); a new deal starts\n",
                 path.c_str(), problem.c_str(), std::strerror(errno));
}

void remove(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
}

bool rewrite(const std::string& path, const std::string& text) {
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = engine::writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

Writer::~Writer() { close(); }

bool Writer::open(const std::string& path, bool append) {
    close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd_ < 0 && !warned_) {
        warned_ = true;
        std::fprintf(stderr, "deal record: %s cannot be written (%s); this deal is not kept\n", path.c_str(),
                     std::strerror(errno));
    }
    return fd_ >= 0;
}

bool Writer::line(const std::string& text) {
    if (fd_ < 0) return false;
    if (engine::writeAll(fd_, text)) return true;
    if (!warned_) {
        warned_ = true;
        std::fprintf(stderr, "deal record: %s cannot be written (%s); this deal is not kept\n", path_.c_str(),
                     std::strerror(errno));
    }
    return false;
}

void Writer::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace dealfile
