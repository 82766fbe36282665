#include "filekit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vpc/testkit.h>

#include <cstdlib>
#include <optional>

namespace {

using filekit::ReadStatus;

TEST(ReadRegularFile, RefusesWhatIsNotAWholeRegularFileWithinTheCap) {
  vpc::testkit::TempDir dir;
  ASSERT_TRUE(dir.write("small", "abc"));
  ASSERT_TRUE(dir.write("empty", ""));
  ASSERT_TRUE(dir.write("big", std::string(101, 'x')));
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_TRUE(dir.write("locked", "secret"));
  ASSERT_EQ(chmod(dir.file("locked").c_str(), 0), 0);
  struct Case {
    std::string path;
    ReadStatus status;
    std::string bytes;
  } cases[] = {
      {dir.file("small"), ReadStatus::ok, "abc"},
      {dir.file("empty"), ReadStatus::ok, ""},
      {dir.file("big"), ReadStatus::too_big, ""},
      {dir.file("absent"), ReadStatus::missing, ""},
      {dir.file("small/below"), ReadStatus::missing, ""},
      {dir.file("folder"), ReadStatus::not_regular, ""},
      {dir.file("fifo"), ReadStatus::not_regular, ""},
      {"/dev/zero", ReadStatus::not_regular, ""},
      {dir.file("locked"), ReadStatus::unreadable, ""},
  };
  // Read by their owner in a child of another user, as root reads anything.
  dir.hand_over();
  for (const Case& c : cases) {
    const vpc::testkit::ChildResult r = vpc::testkit::as_nobody(
        [&] {
          const filekit::ReadResult read = filekit::read_regular_file(c.path, 100);
          return std::to_string(static_cast<int>(read.status)) + " " + read.bytes;
        });
    EXPECT_EQ(r.text, std::to_string(static_cast<int>(c.status)) + " " + c.bytes) << c.path << r.err;
  }
}

TEST(Printable, EscapesWhatATerminalWouldActOn) {
  const std::pair<std::string, std::string> cases[] = {
      {"level1.map", "level1.map"},
      {"a b~!", "a b~!"},
      {"\x1b[2J\x1b]0;t\x07", "\\x1b[2J\\x1b]0;t\\x07"},
      {std::string("\0\r\n\x7f", 4), "\\x00\\x0d\\x0a\\x7f"},
      {std::string("\x9b") + "1m\xc3\xa9", "\\x9b1m\\xc3\\xa9"},  // the one-byte CSI; UTF-8
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(filekit::printable(text), shown);
}

TEST(SaveAtomically, ReplacesTheFileAndKeepsItsLinkAndPermissions) {
  vpc::testkit::TempDir dir;
  ASSERT_TRUE(dir.write("real", "old"));
  ASSERT_EQ(chmod(dir.file("real").c_str(), 0640), 0);
  ASSERT_EQ(symlink("real", dir.file("link").c_str()), 0);
  ASSERT_TRUE(filekit::save_atomically(dir.file("link"), "new"));
  struct stat st {};
  ASSERT_EQ(lstat(dir.file("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.read("real"), "new");
  ASSERT_EQ(stat(dir.file("real").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  ASSERT_TRUE(filekit::save_atomically(dir.file("fresh"), "made"));
  EXPECT_EQ(dir.read("fresh"), "made");
}

TEST(SaveAtomically, GivesTheModeAskedForToNewAndOldFiles) {
  vpc::testkit::TempDir dir;
  auto mode_of = [&](const char* name) {
    struct stat st {};
    EXPECT_EQ(stat(dir.file(name).c_str(), &st), 0);
    return st.st_mode & 07777;
  };
  struct Case {
    const char* name;
    const char* old;  // nullptr: no file yet
    mode_t old_mode;
    std::optional<mode_t> asked;
    mode_t want;
  };
  const Case cases[] = {
      {"new-private", nullptr, 0, std::nullopt, 0600},
      {"new-asked", nullptr, 0, 0755, 0755},
      {"kept", "x", 0640, std::nullopt, 0640},
      {"old-asked", "x", 0600, 0644, 0644},
  };
  for (const Case& c : cases) {
    if (c.old) {
      ASSERT_TRUE(dir.write(c.name, c.old));
      ASSERT_EQ(chmod(dir.file(c.name).c_str(), c.old_mode), 0);
    }
    ASSERT_TRUE(filekit::save_atomically(dir.file(c.name), "new", c.asked)) << c.name;
    EXPECT_EQ(mode_of(c.name), c.want) << c.name;
    EXPECT_EQ(dir.read(c.name), "new") << c.name;
  }
  // Nothing but the files: no temporary stays beside them.
  int entries = 0;
  for (DIR* d = opendir(dir.file("").c_str()); d != nullptr;) {
    const dirent* e = readdir(d);
    if (e == nullptr) {
      closedir(d);
      break;
    }
    if (e->d_name[0] != '.') ++entries;
  }
  EXPECT_EQ(entries, 4);
}

TEST(SaveAtomically, LeavesAnythingButARegularFileAlone) {
  vpc::testkit::TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(filekit::save_atomically(dir.file("fifo"), "x"));
  EXPECT_EQ(filekit::path_kind(dir.file("fifo")), filekit::PathKind::other);
  EXPECT_FALSE(filekit::save_atomically(dir.file("no/such/folder/file"), "x"));
}

TEST(RemoveStaleTemporaries, RemovesOnlyOldTemporariesOfThatFile) {
  vpc::testkit::TempDir dir;
  for (const char* name : {"data.abc123", "data.Zz9Yy8.tmp", "data.fresh1", "other.abc123",
                           "data.toolong1", "data.abc123.tmpx", "data"})
    ASSERT_TRUE(dir.write(name, "x"));
  const utimbuf old{1000, 1000};
  for (const char* name :
       {"data.abc123", "data.Zz9Yy8.tmp", "other.abc123", "data.toolong1", "data.abc123.tmpx"})
    ASSERT_EQ(utime(dir.file(name).c_str(), &old), 0);
  filekit::remove_stale_temporaries(dir.file("data"), 60);
  EXPECT_FALSE(dir.exists("data.abc123"));
  EXPECT_FALSE(dir.exists("data.Zz9Yy8.tmp"));
  EXPECT_TRUE(dir.exists("data.fresh1"));  // perhaps another save under way
  EXPECT_TRUE(dir.exists("other.abc123"));
  EXPECT_TRUE(dir.exists("data.toolong1"));
  EXPECT_TRUE(dir.exists("data.abc123.tmpx"));
  EXPECT_TRUE(dir.exists("data"));
}

TEST(ReadOpenFile, ReadsTheRestOfTheCallersFileAndLeavesItOpen) {
  vpc::testkit::TempDir dir;
  ASSERT_TRUE(dir.write("file", "header:body"));
  const int fd = open(dir.file("file").c_str(), O_RDONLY | O_NOFOLLOW);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lseek(fd, 7, SEEK_SET), 7);
  const filekit::ReadResult r = filekit::read_open_file(fd, 100);
  EXPECT_EQ(r.status, ReadStatus::ok);
  EXPECT_EQ(r.bytes, "body");
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0) << "the descriptor is still the caller's";
  EXPECT_EQ(filekit::read_open_file(fd, 5).status, ReadStatus::too_big);
  close(fd);
}

TEST(OwnFolder, HoldsTheRunningProgram) {
  const std::string folder = filekit::own_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder[0], '/');
  EXPECT_EQ(filekit::path_kind(folder + "/filekit_tests"), filekit::PathKind::regular);
}

TEST(AnchorPlatformPaths, MakesRelativeSettingsAbsolute) {
  vpc::testkit::TempDir dir;
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  setenv("VPC_INPUT", "script.txt", 1);
  setenv("VPC_SHOTS", "/already/absolute", 1);
  setenv("VPC_AUDIO", "", 1);
  filekit::anchor_platform_paths();
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::string(std::getenv("VPC_INPUT")), std::string(here) + "/script.txt");
  EXPECT_STREQ(std::getenv("VPC_SHOTS"), "/already/absolute");
  EXPECT_STREQ(std::getenv("VPC_AUDIO"), "");
  unsetenv("VPC_SHOTS");
  filekit::anchor_platform_paths();
  EXPECT_STREQ(std::getenv("VPC_SHOTS"), here);
  unsetenv("VPC_INPUT");
  unsetenv("VPC_SHOTS");
  unsetenv("VPC_AUDIO");
  ASSERT_EQ(chdir(old), 0);
}

}  // namespace
