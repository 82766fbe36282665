#pragma once
// A scratch folder that is the current directory while it lives: the game
// reads and writes its files there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class CurrentTempFolder {
 public:
  explicit CurrentTempFolder(const std::string& prefix)
      : old_(std::filesystem::current_path()),
        dir_(std::filesystem::temp_directory_path() /
             (prefix + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    // The user's own config folder stays out of the tests.
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = x;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  ~CurrentTempFolder() {
    std::error_code ec;
    if (oldConfig_)
      setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  CurrentTempFolder(const CurrentTempFolder&) = delete;
  CurrentTempFolder& operator=(const CurrentTempFolder&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
  std::optional<std::string> oldConfig_;
};
