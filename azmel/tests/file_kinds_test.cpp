// The program's real loaders on files that are not what they should be: a
// folder, a FIFO, an empty file, a cut one, one far too big, one the user may
// not read. None may crash, hang or take the wrong file for another.
#include <gtest/gtest.h>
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
#include "vpc/testkit.h"

using namespace azmel;

namespace {

namespace fs = std::filesystem;

using vpc::testkit::FileKind;

// Runs the loader; a file the user may not read is read by a user without
// rights over it (root reads everything), in a child process.
std::string outcome(FileKind kind, const std::function<std::string()>& load) {
  if (kind != FileKind::unreadable) return load();
  const vpc::testkit::ChildResult r = vpc::testkit::as_nobody(load);
  return r.ok() ? r.text : "child failed: " + r.err;
}

struct Expected {
  FileKind kind;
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
      SCOPED_TRACE(std::string(vpc::testkit::name(c.kind)) + " " + name);
      const fs::path at = folder_->root() / vpc::testkit::name(c.kind);
      fs::create_directory(at);
      fs::permissions(at, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
      fs::current_path(at);
      // Oversize files are sparse: several gigabytes that take no room.
      ASSERT_EQ(vpc::testkit::make_file(c.kind, name, valid, {.cut = cut, .oversize = 3ull << 30}),
                "");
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
          {FileKind::good, ""},
          {FileKind::folder, cannotOpen},
          {FileKind::fifo, cannotOpen},
          {FileKind::empty, "azmel_bp.dat is short: 0 of 68 records, aborting ..."},
          {FileKind::truncated, "azmel_bp.dat is short: 40 of 68 records, aborting ..."},
          {FileKind::oversize, "azmel_bp.dat is damaged: over 1048576 bytes, aborting ..."},
          {FileKind::unreadable, cannotOpen},
          {FileKind::read_error, cannotOpen},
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
          {FileKind::good, formatSettings(own)},
          {FileKind::folder, defaults},
          {FileKind::fifo, defaults},
          {FileKind::empty, defaults},
          {FileKind::truncated, formatSettings(firstTwoLines)},
          {FileKind::oversize, defaults},
          {FileKind::unreadable, defaults},
          {FileKind::read_error, defaults},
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
          {FileKind::good, status(true, pictureOk)},
          {FileKind::folder, status(false, pictureCannotOpen)},
          {FileKind::fifo, status(false, pictureCannotOpen)},
          {FileKind::empty, status(false, pictureDamaged)},
          {FileKind::truncated, status(false, pictureDamaged)},
          {FileKind::oversize, status(false, pictureTooBig)},
          {FileKind::unreadable, status(false, pictureCannotOpen)},
          {FileKind::read_error, status(false, pictureCannotOpen)},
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
          {FileKind::good, result(true, 0)},
          {FileKind::folder, result(false, 200)},
          {FileKind::fifo, result(false, 200)},
          {FileKind::empty, result(false, 220)},
          {FileKind::truncated, result(true, 0)},  // its header words past the end read as 0
          {FileKind::oversize, result(false, 210)},
          {FileKind::unreadable, result(false, 200)},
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
