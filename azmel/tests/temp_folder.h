#pragma once
// The testkit's scratch folder, made the current directory while it lives: the
// game reads and writes its files there.
#include <vpc/testkit.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class CurrentTempFolder {
 public:
  // Enters the scratch folder, or the folder of that name inside it.
  explicit CurrentTempFolder(const std::string& inside = "")
      : old_(std::filesystem::current_path()) {
    const std::filesystem::path at = inside.empty() ? root() : root() / inside;
    std::filesystem::create_directories(at);
    std::filesystem::current_path(at);
    // The user's own config folder stays out of the tests.
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = x;
    setenv("XDG_CONFIG_HOME", (root() / "config").c_str(), 1);
  }
  ~CurrentTempFolder() {
    std::error_code ec;
    if (oldConfig_)
      setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::filesystem::current_path(old_, ec);
  }
  CurrentTempFolder(const CurrentTempFolder&) = delete;
  CurrentTempFolder& operator=(const CurrentTempFolder&) = delete;
  std::filesystem::path root() const { return dir_.path(); }
  const vpc::testkit::TempDir& dir() const { return dir_; }

 private:
  std::filesystem::path old_;
  std::optional<std::string> oldConfig_;
  vpc::testkit::TempDir dir_;  // removed after the current directory has moved back
};
