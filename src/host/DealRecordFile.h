// SPDX-License-Identifier: MIT
// The record of the deal in progress, "deal.jsonl" in the data folder beside the settings file: written
// line by line as the deal is played, each line flushed before the next decision, so that a closed
// window, a kill or a crash leaves the deal to be continued.
#pragma once

#include <cstddef>
#include <string>

namespace dealfile {

inline constexpr const char* kFileName = "deal.jsonl";
// A record is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kMaxFileSize = 1 << 20;

// The record's path in the folder of `settingsPath`.
std::string pathBeside(const std::string& settingsPath);

enum class ReadState {
    None,  // no record is there
    Read,  // its text is in `text`
    Bad,   // there is something that is not a readable record: `problem` says what
};
// Reads the record's text. Never throws; a folder, a file too large or unreadable is Bad.
ReadState readText(const std::string& path, std::string& text, std::string& problem);

// Keeps a record that cannot be used as "<path>.bad" (replacing an older one), with one warning on
// standard error naming it and the reason. Nothing of the stored levels is touched.
void setAside(const std::string& path, const std::string& problem);
// Removes the record (a deal given up). Quiet when none is there.
void remove(const std::string& path);
// Replaces the record with `text` at once: a temporary file beside it, flushed, renamed over it.
bool rewrite(const std::string& path, const std::string& text);

// Writes a record line by line. Opening starts the file over. Each line is written whole with one
// system call (so a kill leaves at most the last line torn) before the call returns.
class Writer {
  public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Starts the file over (`append` false) or goes on at its end.
    bool open(const std::string& path, bool append);
    bool line(const std::string& text);
    void close();
    bool isOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    bool warned_ = false;
    std::string path_;
};

}  // namespace dealfile
