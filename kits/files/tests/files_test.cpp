/*
 * Exercises the filekit helpers on real files, links, pipes and processes: capped reading, atomic
 * saving, clearing of leftover temporaries, the save lock and the lookup of folders and paths.
 * Tests that need files build them in a TempDir of their own, then compare what a helper returns
 * with what is left on disk. Several tables list one case a row, and the loop after them prints
 * the path or name when a row fails. The working folder and HOME belong to the whole process, so
 * the tests that change them put them back at their end.
 */
#include "filekit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vpc/testkit.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using filekit::ReadStatus;

// The cap is 100 bytes, so the file of 101 is just over it and must give too_big with no bytes,
// not its first 100.
TEST(ReadRegularFile, RefusesWhatIsNotAWholeRegularFileWithinTheCap) {
  vpc::testkit::TempDir dir;
  ASSERT_TRUE(dir.write("small", "abc"));
  ASSERT_TRUE(dir.write("empty", ""));
  ASSERT_TRUE(dir.write("big", std::string(101, 'x')));
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
  // A plain open of a FIFO for reading waits for a writer, so a reader that did that would hang
  // here instead of failing.
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_TRUE(dir.write("locked", "secret"));
  // Mode 0 shuts out even the owner, but not root.
  ASSERT_EQ(chmod(dir.file("locked").c_str(), 0), 0);
  // The path small/below uses a regular file as a folder. The system reports that as ENOTDIR, not
  // ENOENT, and both have to come out as missing.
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
    // The child hands its result back as text, so the status number and the bytes are joined by a
    // space. An empty read still leaves the number and the space, and the expected string is built
    // the same way.
    const vpc::testkit::ChildResult r = vpc::testkit::as_nobody(
        [&] {
          const filekit::ReadResult read = filekit::read_regular_file(c.path, 100);
          return std::to_string(static_cast<int>(read.status)) + " " + read.bytes;
        });
    EXPECT_EQ(r.text, std::to_string(static_cast<int>(c.status)) + " " + c.bytes) << c.path << r.err;
  }
}

TEST(Printable, EscapesWhatATerminalWouldActOn) {
  // Space to ~ pass unchanged, and other bytes become \x and two lowercase hex digits: the single
  // byte 1b turns into four characters. The explicit length 4 keeps the string that starts with a
  // NUL from being empty. "\x9b" stands apart from "1m" because a hex escape would take the 1 as a
  // further digit.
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
  // The target is relative, so it is resolved from the folder of the link and not from the working
  // folder.
  ASSERT_EQ(symlink("real", dir.file("link").c_str()), 0);
  ASSERT_TRUE(filekit::save_atomically(dir.file("link"), "new"));
  struct stat st {};
  // lstat looks at the link itself where stat would follow it. A save that renamed its new file
  // over the link would leave a regular file here.
  ASSERT_EQ(lstat(dir.file("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.read("real"), "new");
  ASSERT_EQ(stat(dir.file("real").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  ASSERT_TRUE(filekit::save_atomically(dir.file("fresh"), "made"));
  EXPECT_EQ(dir.read("fresh"), "made");
}

// The mode asked for wins; without one an existing file keeps its own, and a new file gets 0600.
TEST(SaveAtomically, GivesTheModeAskedForToNewAndOldFiles) {
  vpc::testkit::TempDir dir;
  auto mode_of = [&](const char* name) {
    struct stat st {};
    // ASSERT_EQ returns without a value, so it can't be used in a lambda that returns the mode.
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
  // If the folder can't be opened the loop is skipped, and the count of 0 fails the check below.
  for (DIR* d = opendir(dir.file("").c_str()); d != nullptr;) {
    const dirent* e = readdir(d);
    if (e == nullptr) {
      closedir(d);
      break;
    }
    // Leaves out "." and "..", along with any other name that starts with a dot.
    if (e->d_name[0] != '.') ++entries;
  }
  // One file for each of the four cases.
  EXPECT_EQ(entries, 4);
}

TEST(SaveAtomically, LeavesAnythingButARegularFileAlone) {
  vpc::testkit::TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(filekit::save_atomically(dir.file("fifo"), "x"));
  // The FIFO must still be there, not replaced by a regular file.
  EXPECT_EQ(filekit::path_kind(dir.file("fifo")), filekit::PathKind::other);
  // A save does not create the folders missing on its path.
  EXPECT_FALSE(filekit::save_atomically(dir.file("no/such/folder/file"), "x"));
}

// A temporary is named after the file, then a dot, six characters and perhaps ".tmp". The name
// data.fresh1 fits but is too new, data.toolong1 has eight characters after the dot, and
// data.abc123.tmpx ends wrongly.
TEST(RemoveStaleTemporaries, RemovesOnlyOldTemporariesOfThatFile) {
  vpc::testkit::TempDir dir;
  for (const char* name : {"data.abc123", "data.Zz9Yy8.tmp", "data.fresh1", "other.abc123",
                           "data.toolong1", "data.abc123.tmpx", "data"})
    ASSERT_TRUE(dir.write(name, "x"));
  // Access and modification times 1000 seconds after the start of 1970 make these files decades
  // old, while data.fresh1 and data keep the time they were just written.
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
  // Skips the seven bytes of "header:", so reading has to start at the caller's offset and not at
  // the beginning.
  ASSERT_EQ(lseek(fd, 7, SEEK_SET), 7);
  const filekit::ReadResult r = filekit::read_open_file(fd, 100);
  EXPECT_EQ(r.status, ReadStatus::ok);
  EXPECT_EQ(r.bytes, "body");
  // On a closed descriptor lseek would give -1. It also rewinds, so the next read meets all 11
  // bytes and exceeds its cap of 5.
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0) << "the descriptor is still the caller's";
  EXPECT_EQ(filekit::read_open_file(fd, 5).status, ReadStatus::too_big);
  close(fd);
}

TEST(OwnFolder, HoldsTheRunningProgram) {
  const std::string folder = filekit::own_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder[0], '/');
  // Depends on the test program being called filekit_tests.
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
  // Asks for the folder again instead of using dir.path(), as getcwd gives a path without symbolic
  // links and the two may differ.
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::string(std::getenv("VPC_INPUT")), std::string(here) + "/script.txt");
  EXPECT_STREQ(std::getenv("VPC_SHOTS"), "/already/absolute");
  EXPECT_STREQ(std::getenv("VPC_AUDIO"), "");
  // An unset VPC_SHOTS becomes the working folder itself, unlike the empty VPC_AUDIO above, which
  // stays empty.
  unsetenv("VPC_SHOTS");
  filekit::anchor_platform_paths();
  EXPECT_STREQ(std::getenv("VPC_SHOTS"), here);
  unsetenv("VPC_INPUT");
  unsetenv("VPC_SHOTS");
  unsetenv("VPC_AUDIO");
  ASSERT_EQ(chdir(old), 0);
}

// Which links a save follows: every one the user made, and another user's
// only outside folders where anyone may make names or when that user owns
// the folder. The other user's links are given to user 65534 (root only).
TEST(PathToSave, FollowsLinksButNotAnotherUsersInASharedFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  vpc::testkit::TempDir dir;
  ASSERT_TRUE(dir.write("home/file", "mine"));
  // The umask cuts the mode given to mkdir, so chmod sets 01777 exactly on the two shared folders.
  // The folder plain has no sticky bit and keeps what the umask leaves, 0755 under 022.
  for (const char* folder : {"shared", "shared_by_other", "plain"})
    ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0777), 0);
  ASSERT_EQ(chmod(dir.file("shared").c_str(), 01777), 0);
  ASSERT_EQ(chmod(dir.file("shared_by_other").c_str(), 01777), 0);
  ASSERT_EQ(chown(dir.file("shared_by_other").c_str(), 65534, 65534), 0);
  auto link = [&](const std::string& at, const std::string& target, bool other) {
    ASSERT_EQ(symlink(target.c_str(), dir.file(at).c_str()), 0);
    if (other) {
      // lchown changes the link itself; chown would follow it and give away home/file.
      ASSERT_EQ(lchown(dir.file(at).c_str(), 65534, 65534), 0);
    }
  };
  link("shared/own", dir.file("home/file"), false);
  link("shared/planted", dir.file("home/file"), true);
  // Here the link is a folder in the middle of the path, not its last part.
  link("shared/folder", dir.file("home"), true);
  link("shared_by_other/planted", dir.file("home/file"), true);
  link("plain/planted", dir.file("home/file"), true);
  // The user's own link leads to another user's, so checking the first link alone would not be
  // enough.
  link("home/relative", "../shared/planted", false);
  const std::string real = dir.file("home/file");
  const struct {
    std::string path;
    std::optional<std::string> to;
  } cases[] = {
      {dir.file("shared/own"), real},
      {dir.file("shared/planted"), std::nullopt},
      {dir.file("shared/folder/file"), std::nullopt},
      {dir.file("home/relative"), std::nullopt},
      {dir.file("shared_by_other/planted"), real},
      {dir.file("plain/planted"), real},
      {dir.file("shared/./own/"), real},
      {dir.file("home/../home/file"), real},
      {dir.file("shared/new/file"), dir.file("shared/new/file")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filekit::path_to_save(c.path), c.to) << c.path;
  }
  EXPECT_FALSE(filekit::save_atomically(dir.file("shared/planted"), "theirs"));
  // Tells this refusal from other failures, and is read before dir.read can change errno.
  EXPECT_EQ(errno, EPERM);
  EXPECT_EQ(dir.read("home/file"), "mine");
}

// A second holder waits until the first lets go (seen in the kernel's list of
// lock waiters, so no timing is guessed); the lock file goes with the lock.
TEST(SaveLock, ASecondHolderWaitsForTheFirst) {
  vpc::testkit::TempDir dir;
  const std::string file = dir.file("table");
  // The second holder is a child made before the first lock, which it would
  // otherwise share: told to go once the lock is held, it says when it has it.
  int go[2], got_it[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(got_it), 0);
  const pid_t child = fork();
  if (child == 0) {
    char c;
    if (read(go[0], &c, 1) != 1) _exit(2);
    bool told = false;
    {
      // The inner block ends the lock before _exit, which runs no destructors.
      const filekit::SaveLock second(file);
      told = second.held() && write(got_it[1], "x", 1) == 1;
    }
    _exit(told ? 0 : 1);
  }
  close(go[0]);
  // With the parent's copy of the writing end closed, a child that dies early makes the read below
  // return 0 instead of waiting forever.
  close(got_it[1]);
  // The optional lets the test release the lock in mid-function with reset().
  std::optional<filekit::SaveLock> first(std::in_place, file);
  ASSERT_TRUE(first->held());
  struct stat lock_file {};
  ASSERT_EQ(stat((file + ".lock").c_str(), &lock_file), 0);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  auto waiting = [&] {
    std::FILE* locks = std::fopen("/proc/locks", "r");
    if (locks == nullptr) return false;
    // A line of /proc/locks names the file as major:minor:inode. With the colon and the space,
    // inode 123 matches neither 1123 nor 1234.
    const std::string inode = ":" + std::to_string(lock_file.st_ino) + " ";
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, locks) != nullptr)
      found = found || (std::strstr(line, "-> FLOCK") != nullptr &&
                        std::strstr(line, inode.c_str()) != nullptr);
    std::fclose(locks);
    return found;
  };
  EXPECT_TRUE(vpc::testkit::eventually(waiting));
  first.reset();
  char got = 0;
  EXPECT_EQ(read(got_it[0], &got, 1), 1) << "the second holder got the lock";
  close(got_it[0]);
  close(go[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Checked only after waitpid, since the child holds the lock until shortly before it exits.
  EXPECT_FALSE(dir.exists("table.lock"));
}

TEST(HomeFolder, IsAnAbsoluteHomeElseThePasswordDatabases) {
  const char* saved = std::getenv("HOME");
  // Copied because the setenv calls below may invalidate the string getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(filekit::home_folder(), "/home/player");
  setenv("HOME", "relative", 1);
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(filekit::home_folder(), pw->pw_dir);
  // The old pointer is only tested for null here, so that a HOME that was unset becomes unset
  // again.
  saved ? setenv("HOME", keep.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
