/*
 * Checks how settings text is parsed, changed and written back, which folder holds a program's
 * settings, and how the file is saved and loaded on disk. The parser tests work on strings alone,
 * while the last test goes through a real temporary folder. The folder test changes the
 * environment of the whole process and has to put it back before it ends.
 */
#include "desktopkit/user_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "vpc/testkit.h"

namespace {

using desktopkit::KeyValueFile;

TEST(KeyValueFile, ReadsItsLinesAndIgnoresDamagedOnes) {
  // Covers a CR before the newline, blanks round the equals sign, bytes that are not UTF-8, a line
  // with an empty key, and a last line with no newline, which still counts.
  const KeyValueFile f = KeyValueFile::parse(
      "# kelvo\r\nsound = off\njoystick=yes\n\xff\xfe garbage\n=nothing\nscale=3x\n"
      "fullscreen=maybe\nscale=12\nspaces in key=1\nmusic=ask");
  EXPECT_EQ(f.get_bool("sound"), false);
  EXPECT_EQ(f.get_bool("joystick"), true);
  // A key that is present but holds no boolean word gives the same answer as a missing key, so the
  // caller's default applies.
  EXPECT_EQ(f.get_bool("fullscreen"), std::nullopt);
  EXPECT_EQ(f.get_int("scale", 1, 8), std::nullopt);  // the last one counts: 12 is out of range
  EXPECT_EQ(f.get("music"), "ask");
  EXPECT_EQ(f.get("spaces in key"), std::nullopt);
  EXPECT_EQ(f.get("missing"), std::nullopt);
}

TEST(KeyValueFile, WritingKeepsWhatItDoesNotKnow) {
  KeyValueFile f = KeyValueFile::parse("# my notes\nfuture=thing\nsound=on\n");
  f.set_bool("sound", false);
  // The inner newline becomes a blank and the last one is dropped. Kept as a line break, it would
  // add a second sound line, and since the last one counts it would undo the sound=no set above.
  f.set("scale", "2\nsound=on\n");  // a value stays on its own line, without blanks round it
  EXPECT_EQ(f.format(), "# my notes\nfuture=thing\nsound=no\nscale=2 sound=on\n");
  EXPECT_EQ(KeyValueFile::parse(f.format()).format(), f.format());
  EXPECT_EQ(KeyValueFile::parse(f.format()).get_bool("sound"), false);
}

TEST(ConfigFolder, FollowsXdgConfigHomeElseHome) {
  const char* saved_x = std::getenv("XDG_CONFIG_HOME");
  const char* saved_h = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate what getenv returned; after that the old
  // pointers are only tested for null.
  const std::string keep_x = saved_x ? saved_x : "", keep_h = saved_h ? saved_h : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(desktopkit::config_folder("kelvo"), "/cfg/kelvo");
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
  EXPECT_EQ(desktopkit::config_folder("kelvo"), "/home/player/.config/kelvo");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(desktopkit::config_folder("azmel"), "/home/player/.config/azmel");
  // A variable that was unset is unset again, not left empty. The checks above are EXPECT, so a
  // failing one still reaches this restore.
  saved_x ? setenv("XDG_CONFIG_HOME", keep_x.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  saved_h ? setenv("HOME", keep_h.c_str(), 1) : unsetenv("HOME");
}

TEST(SettingsFile, SavesIntoANewPrivateFolderAndReadsBack) {
  vpc::testkit::TempDir dir;
  const std::string path = dir.file("config/kelvo/settings.ini");
  EXPECT_EQ(desktopkit::load_settings(path).get("sound"), std::nullopt);  // missing: no error
  KeyValueFile f;
  f.set_bool("sound", true);
  ASSERT_TRUE(desktopkit::save_settings(path, f));
  EXPECT_EQ(dir.read("config/kelvo/settings.ini"), "sound=yes\n");
  struct stat st {};
  ASSERT_EQ(stat(dir.file("config/kelvo").c_str(), &st), 0);
  // Neither config nor config/kelvo existed before the save, so this mode comes from the save
  // itself.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(desktopkit::load_settings(path).get_bool("sound"), true);
  // A folder where the file should be: read as empty, and the save fails.
  ASSERT_EQ(mkdir(dir.file("config/kelvo/dir.ini").c_str(), 0700), 0);
  EXPECT_EQ(desktopkit::load_settings(dir.file("config/kelvo/dir.ini")).format(), "");
  EXPECT_FALSE(desktopkit::save_settings(dir.file("config/kelvo/dir.ini"), f));
}

}  // namespace
