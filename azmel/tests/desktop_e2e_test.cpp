// azmel as a desktop program, headless: azmel.ini in the user's config
// folder with the disk's as the default, the setup screen's message line, and
// the music question answered by the options or settings.ini.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vpc/testkit.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e_disk.h"
#include "settings_file.h"

namespace tk = vpc::testkit;
using azmel_e2e::ega;
using azmel::formatSettings;
using azmel::Settings;

namespace {

const std::string kDisk = VPC_DISK_DIR;

// Title, board game, two players, SetUp, Disk.
constexpr const char* kSaveScript =
    "at 1.0 press Space\nat 2.0 press B\nat 3.0 press 2\nat 5.0 press S\n"
    "at 6.0 press D\nat 7.0 shot saved.png\nat 7.5 close\n";

// Red letters in the message line between the OK and Disk buttons.
int messageInk(const tk::Image& shot) {
  // Counts pixels of colour 4 in that rectangle, which serves as a rough measure of how long the
  // message is; the text itself is not read.
  return shot.count(ega(4), 343, 358, 459, 390);
}

TEST(AzmelSettingsFile, DiskSavesIntoTheConfigFolderAndSaysSo) {
  tk::TempDir dir;
  ASSERT_TRUE(azmel_e2e::makeDisk(dir));
  tk::RunOptions o;
  o.args = {"o"};
  o.script = kSaveScript;
  o.limit_seconds = 20;
  const tk::RunResult r = tk::run(azmel_e2e::program(), dir, o);
  ASSERT_TRUE(r.ok()) << tk::describe(r);
  // All four names are written, although only two players were chosen, and each line ends in CR
  // LF.
  EXPECT_EQ(dir.read(".vpc/config/azmel/azmel.ini"),
            "2\r\nn\r\nn\r\nPlayer 1\r\nPlayer 2\r\nPlayer 3\r\nPlayer 4\r\n");
  EXPECT_FALSE(dir.exists("azmel.ini")) << "the disk folder is not written";
  const int saved = messageInk(r.shot("saved.png"));
  EXPECT_GT(saved, 30) << "\"Settings saved\"";

  // Where the folder cannot be made, the line says so instead.
  tk::TempDir other;
  ASSERT_TRUE(azmel_e2e::makeDisk(other));
  ASSERT_TRUE(other.write("not-a-folder", "x"));
  // The config folder is named as a path that is really a plain file, so no folder can be created
  // beneath it. The other options are unchanged from the first run, which makes the two shots
  // comparable.
  o.env = {{"XDG_CONFIG_HOME", other.file("not-a-folder")}};
  const tk::RunResult failed = tk::run(azmel_e2e::program(), other, o);
  ASSERT_TRUE(failed.ok()) << tk::describe(failed);
  // The failure text is the longer one, so it must leave clearly more red than the success text
  // did.
  EXPECT_GT(messageInk(failed.shot("saved.png")), saved + 20) << "\"Cannot save the settings\"";
  EXPECT_EQ(other.read("not-a-folder"), "x");
}

TEST(AzmelSettingsFile, ASaveThroughALinkKeepsTheLink) {
  tk::TempDir dir;
  ASSERT_TRUE(azmel_e2e::makeDisk(dir));
  ASSERT_TRUE(dir.write("dotfiles/azmel.ini", "0\r\n"));
  // symlink creates no folders, so this write has to come first to bring the config folder into
  // being.
  ASSERT_TRUE(dir.write(".vpc/config/azmel/settings.ini", ""));
  ASSERT_EQ(symlink(dir.file("dotfiles/azmel.ini").c_str(),
                    dir.file(".vpc/config/azmel/azmel.ini").c_str()),
            0);
  tk::RunOptions o;
  o.args = {"o"};
  o.script = kSaveScript;
  o.limit_seconds = 20;
  const tk::RunResult r = tk::run(azmel_e2e::program(), dir, o);
  ASSERT_TRUE(r.ok()) << tk::describe(r);
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it. A save that replaced the path with
  // a new file would show up here as a regular file.
  ASSERT_EQ(lstat(dir.file(".vpc/config/azmel/azmel.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.read("dotfiles/azmel.ini").substr(0, 3), "2\r\n");
}

TEST(AzmelSettingsFile, TheDiskFoldersFileIsTheDefaultUntilTheUserHasOne) {
  // Token 3 stands on square 1 only in a game of three or more.
  auto threeTokens = [](const tk::TempDir& dir) {
    tk::RunOptions o;
    o.limit_seconds = 30;
    // No player count is pressed, so the number of tokens can come only from the settings that
    // were loaded.
    o.script = "at 1.0 press Space\nat 2.0 press b\nat 4.0 shot panel.png\nat 5.0 close\n";
    const tk::RunResult r = tk::run(azmel_e2e::program(), dir, o);
    EXPECT_TRUE(r.ok()) << tk::describe(r);
    // (70, 20) is player 3's spot on square 1, and the point 8 right and 8 down from it is green
    // only when that token is drawn.
    return r.shot("panel.png").at(70 + 8, 20 + 8) == ega(2);
  };
  tk::TempDir dir;
  ASSERT_TRUE(azmel_e2e::makeDisk(dir));
  Settings s;
  s.playerCount = 3;
  ASSERT_TRUE(dir.write("azmel.ini", formatSettings(s)));
  EXPECT_TRUE(threeTokens(dir)) << "the disk's azmel.ini: three players";
  s.playerCount = 1;
  // The disk's file still says three players, so a single token set shows that the user's file is
  // preferred and not just read when the other is absent.
  ASSERT_TRUE(dir.write(".vpc/config/azmel/azmel.ini", formatSettings(s)));
  EXPECT_FALSE(threeTokens(dir)) << "the user's own: one player";
}

// The music question's title bar, in light blue over the picture.
bool questionShown(const tk::Image& shot) {
  // An absent shot counts as no question. The threshold is under a fifth of the strip, which
  // leaves room for the title's letters.
  return shot.valid() && shot.count(ega(9), 143, 203, 497, 219) > 1000;
}

// Gives the mean absolute sample between two times in seconds. The sum is divided by the whole
// window even if the recording stops early, so missing samples count as silence; an empty window
// gives 0.
double loudness(const tk::Wav& w, double from, double to) {
  double sum = 0;
  const size_t a = static_cast<size_t>(from * w.rate), b = static_cast<size_t>(to * w.rate);
  for (size_t i = a; i < b && i < w.samples.size(); ++i) sum += std::abs(double(w.samples[i]));
  return b > a ? sum / double(b - a) : 0;
}

TEST(AzmelMusic, TheQuestionIsAnsweredByTheOptionsOrSettings) {
  struct Case {
    std::vector<std::string> args;
    const char* settings;
    bool asked;
    bool music;
  };
  // A null settings text means that no settings.ini is written. Where the question is expected the
  // script answers n, so those cases end without music.
  const Case cases[] = {
      {{}, nullptr, true, false},
      {{}, "music=ask\n", true, false},
      {{"--music"}, nullptr, false, true},
      {{"--no-music"}, nullptr, false, false},
      {{}, "music=yes\n", false, true},
      {{}, "music=no\n", false, false},
      {{"--no-music"}, "music=yes\n", false, false},  // the option wins for this run
      {{"--music", "-"}, nullptr, false, false},      // the disk's own switch still counts
      {{}, "music=perhaps\n", true, false},           // a damaged line: ask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " " + (c.settings ? c.settings : "-"));
    tk::TempDir dir;
    for (const char* f : {"azmel1.cmf", "azmel2.cmf", "azmel3.cmf", "sbfmdrv.com", "azmel_bp.dat",
                          "neon2.pic", "azmel4.pic"})
      ASSERT_TRUE(dir.copy_from(kDisk + "/" + f)) << f;
    if (c.settings) {
      ASSERT_TRUE(dir.write(".vpc/config/azmel/settings.ini", c.settings));
    }
    tk::RunOptions o;
    o.args = c.args;
    o.audio = true;
    // The shot comes before the answer, while the question is still up. The n is typed only where
    // a question is expected, as it would otherwise reach the next screen.
    o.script = std::string("at 1.0 shot start.png\n") + (c.asked ? "at 1.2 type \"n\"\n" : "") +
               "at 2.0 press Space\nat 4.0 close\n";
    o.limit_seconds = 10;
    const tk::RunResult r = tk::run(kDisk + "/azmel", dir, o);
    ASSERT_TRUE(r.ok()) << tk::describe(r);
    EXPECT_EQ(questionShown(r.shot("start.png")), c.asked);
    const tk::Wav w = r.audio();
    ASSERT_TRUE(w.valid());
    // The window starts half a second after Space and ends just before the close, so neither edge
    // disturbs the measurement.
    EXPECT_EQ(loudness(w, 2.5, 3.9) > 100, c.music) << loudness(w, 2.5, 3.9);
  }
}

}  // namespace

namespace {

TEST(AzmelMusic, IsMutedWhileTheWindowHasNoFocus) {
  tk::TempDir dir;
  for (const char* f : {"azmel1.cmf", "azmel2.cmf", "azmel3.cmf", "sbfmdrv.com", "azmel_bp.dat",
                        "neon2.pic", "azmel4.pic"})
    ASSERT_TRUE(dir.copy_from(kDisk + "/" + f)) << f;
  tk::RunOptions o;
  o.args = {"--music"};
  o.audio = true;
  o.script =
      "at 1.0 press Space\nat 3.0 focus lost\nat 5.0 focus gained\nat 6.5 shot menu.png\n"
      "at 7.0 close\n";
  o.limit_seconds = 10;
  const tk::RunResult r = tk::run(kDisk + "/azmel", dir, o);
  ASSERT_TRUE(r.ok()) << tk::describe(r);
  const tk::Wav w = r.audio();
  ASSERT_TRUE(w.valid());
  EXPECT_GT(loudness(w, 1.5, 2.9), 100);
  // The window keeps 0.05 seconds clear of both focus changes, so sound at the moment of switching
  // is not counted.
  EXPECT_LT(loudness(w, 3.05, 4.95), 1) << "muted in the background";
  EXPECT_GT(loudness(w, 5.1, 6.9), 100) << "and back with the focus";
  EXPECT_FALSE(questionShown(r.shot("menu.png")));
}

}  // namespace
