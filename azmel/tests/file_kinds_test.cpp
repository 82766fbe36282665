// The program's real loaders on files that are not what they should be: a
// folder, a FIFO, an empty file, a cut one, one far too big, one the user may
// not read. None may crash, hang or take the wrong file for another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "award_database.h"
#include "game_state.h"
#include "music.h"
#include "picture_loader.h"
#include "settings_file.h"
#include "temp_folder.h"
#include "toolkit_fixture.h"

using namespace azmel;

namespace {

namespace fs = std::filesystem;

enum class Kind { valid, folder, fifo, empty, truncated, oversize, forbidden, readError };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::valid:
      return "valid";
    case Kind::folder:
      return "folder";
    case Kind::fifo:
      return "FIFO";
    case Kind::empty:
      return "empty";
    case Kind::truncated:
      return "truncated";
    case Kind::oversize:
      return "oversize";
    case Kind::forbidden:
      return "permission denied";
    case Kind::readError:
      return "read error";
  }
  return "?";
}

// Puts a file of the kind at name in the current folder. Oversize files are
// sparse: several gigabytes that take no room.
void make(Kind kind, const std::string& name, const std::string& valid, size_t cut) {
  switch (kind) {
    case Kind::folder:
      ASSERT_TRUE(fs::create_directory(name));
      ASSERT_TRUE(fs::create_directory(name + "/inside"));
      return;
    case Kind::fifo:
      ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
      return;
    case Kind::readError:
      // A regular file whose read fails: this process's memory at address 0.
      ASSERT_EQ(symlink("/proc/self/mem", name.c_str()), 0);
      return;
    case Kind::oversize: {
      const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);
      close(fd);
      return;
    }
    default:
      break;
  }
  const std::string bytes = kind == Kind::empty       ? std::string()
                            : kind == Kind::truncated ? valid.substr(0, cut)
                                                      : valid;
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  if (kind == Kind::forbidden) {
    ASSERT_EQ(chmod(name.c_str(), 0), 0);
  }
}

// Runs the loader; a file the user may not read is read by a user without
// rights over it (root reads everything), in a child process.
std::string outcome(Kind kind, const std::function<std::string()>& load) {
  if (kind != Kind::forbidden || geteuid() != 0) return load();
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const std::string text = load();
    const ssize_t n = write(fds[1], text.data(), text.size());
    _exit(n == static_cast<ssize_t>(text.size()) ? 0 : 3);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return text;
}

struct Expected {
  Kind kind;
  std::string result;
};

class FileKinds : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    folder_.emplace("cwd");
    // The folders may be entered by anyone; only the file itself is refused.
    fs::permissions(folder_->root(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  void TearDown() override {
    if (music.song.block) freeSong(music.song);
    folder_.reset();
    ToolkitTest::TearDown();
  }
  // Each case in a fresh folder, so that the kinds cannot meet.
  void forEach(const std::vector<Expected>& cases, const std::string& name,
               const std::string& valid, size_t cut, const std::function<std::string()>& load) {
    for (const Expected& c : cases) {
      SCOPED_TRACE(std::string(kindName(c.kind)) + " " + name);
      const fs::path at = folder_->root() / kindName(c.kind);
      fs::create_directory(at);
      fs::permissions(at, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
      fs::current_path(at);
      make(c.kind, name, valid, cut);
      EXPECT_EQ(outcome(c.kind, load), c.result);
    }
  }
  std::optional<CurrentTempFolder> folder_;
};

std::string diskFile(const std::string& name) {
  return vpc::testkit::read_file(std::string(VPC_DISK_DIR) + "/" + name);
}

TEST_F(FileKinds, AwardDatabase) {
  const std::string cannotOpen = "Can not open azmel_bp.dat, aborting ...";
  forEach(
      {
          {Kind::valid, ""},
          {Kind::folder, cannotOpen},
          {Kind::fifo, cannotOpen},
          {Kind::empty, "azmel_bp.dat is short: 0 of 68 records, aborting ..."},
          {Kind::truncated, "azmel_bp.dat is short: 40 of 68 records, aborting ..."},
          {Kind::oversize, "azmel_bp.dat is damaged: over 1048576 bytes, aborting ..."},
          {Kind::forbidden, cannotOpen},
          {Kind::readError, cannotOpen},
      },
      kAwardFileName, diskFile(kAwardFileName), diskFile(kAwardFileName).find("\n1968"), [] {
        const bool loaded = loadAwardDatabase();
        return loaded ? std::string() : awardDatabaseError();
      });
}

TEST_F(FileKinds, SettingsThatCannotBeReadAreTheDefaults) {
  Settings own;
  own.playerCount = 3;
  own.soundEffectsOn = false;
  own.trueFalseMode = true;
  own.playerNames[1] = "Ann";
  const std::string defaults = formatSettings(Settings{});
  Settings firstTwoLines;
  firstTwoLines.playerCount = 3;
  firstTwoLines.soundEffectsOn = false;
  forEach(
      {
          {Kind::valid, formatSettings(own)},
          {Kind::folder, defaults},
          {Kind::fifo, defaults},
          {Kind::empty, defaults},
          {Kind::truncated, formatSettings(firstTwoLines)},
          {Kind::oversize, defaults},
          {Kind::forbidden, defaults},
          {Kind::readError, defaults},
      },
      kSettingsFileName, formatSettings(own), 6, [] {
        settings.playerCount = 2;  // what a failed load must not keep
        loadSettings();
        return formatSettings(settings);
      });
}

TEST_F(FileKinds, Picture) {
  auto status = [](bool shown, int code) {
    return std::string(shown ? "shown" : "not shown") + ", status " + std::to_string(code);
  };
  forEach(
      {
          {Kind::valid, status(true, pictureOk)},
          {Kind::folder, status(false, pictureCannotOpen)},
          {Kind::fifo, status(false, pictureCannotOpen)},
          {Kind::empty, status(true, pictureOk)},  // a header-less file draws nothing
          {Kind::truncated, status(true, pictureOk)},
          {Kind::oversize, status(false, pictureTooBig)},
          {Kind::forbidden, status(false, pictureCannotOpen)},
          {Kind::readError, status(false, pictureCannotOpen)},
      },
      "azmel4.pic", diskFile("azmel4.pic"), 2000, [&status] {
        const bool shown = showPicture("azmel4.pic");
        return status(shown, lastPictureStatus());
      });
}

TEST_F(FileKinds, Song) {
  auto result = [](bool loaded, int error) {
    return std::string(loaded ? "loaded" : "refused") + ", error " + std::to_string(error);
  };
  forEach(
      {
          {Kind::valid, result(true, 0)},
          {Kind::folder, result(false, 200)},
          {Kind::fifo, result(false, 200)},
          {Kind::empty, result(false, 220)},
          {Kind::truncated, result(true, 0)},  // its header words past the end read as 0
          {Kind::oversize, result(false, 210)},
          {Kind::forbidden, result(false, 200)},
      },
      "azmel1.cmf", diskFile("azmel1.cmf"), 40, [&result] {
        music.error = 0;
        const bool loaded = loadSong(music.song, "azmel1.cmf");
        if (music.song.block) freeSong(music.song);
        return result(loaded, music.error);
      });
}

// A song that opens and then fails to read ends the program with the reason.
TEST_F(FileKinds, SongThatFailsToReadIsAnIoError) {
  ASSERT_EQ(symlink("/proc/self/mem", "azmel1.cmf"), 0);
  EXPECT_EXIT(loadSong(music.song, "azmel1.cmf"), ::testing::ExitedWithCode(1),
              "^I/O error reading azmel1.cmf: Input/output error\n$");
}

}  // namespace
