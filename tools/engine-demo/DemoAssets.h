// SPDX-License-Identifier: MIT
// Images for the engine demo and benchmark, drawn by code so that they need no asset build.
#pragma once

#include <memory>
#include <string>

namespace demo {

// A folder of this run's own under the temporary directory ($TMPDIR, else /tmp): made by mkdtemp,
// so its name is new and only this user may enter it, and removed with its contents when the object
// goes. Parallel runs and other users never share it, and nobody can plant a link in it.
class PrivateFolder {
  public:
    // Null, with a one-line reason in `error`, when the temporary directory is missing or unusable.
    static std::unique_ptr<PrivateFolder> create(const std::string& prefix, std::string* error);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::string& path() const { return path_; }

  private:
    explicit PrivateFolder(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// The card sheet: 103 x 136 faces side by side, one per suit (diamonds, clubs, hearts, spades).
constexpr int kCardWidth = 103;
constexpr int kCardHeight = 136;

// Writes "sheet.png", "table.png" (1280 x 720), "button.png", "button_down.png" and "button_off.png"
// (160 x 56) into `dir`. False when a file cannot be written.
bool writeDemoAssets(const std::string& dir);

}  // namespace demo
