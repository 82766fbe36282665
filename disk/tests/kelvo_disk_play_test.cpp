// The game itself run headless on the built disk: every level's files load and play.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vpc/testkit.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_loaders.h"

namespace fs = std::filesystem;
namespace tk = vpc::testkit;

namespace {

const std::string kDisk = VPC_DISK_DIR;

// The built disk's data files and the program, copied so the run cannot reach another disk.
void copyDisk(const tk::TempDir& dir) {
  // Only these kinds and the program are copied; other files in the disk folder stay behind.
  const std::set<std::string> kinds = {".dat", ".map", ".att", ".pcx",
                                       ".txt", ".lst", ".spr", ".wav"};
  for (const auto& e : fs::directory_iterator(kDisk)) {
    if (e.is_regular_file() && kinds.count(e.path().extension().string())) {
      ASSERT_TRUE(dir.copy_from(e.path().string())) << e.path();
    }
  }
  ASSERT_TRUE(dir.copy_from(kDisk + "/kelvo", "kelvo"));
  // The copy must be executable for tk::run, whatever mode the copying gave it.
  ASSERT_EQ(chmod(dir.file("kelvo").c_str(), 0755), 0);
}

// Returns the level lines of game.dat unparsed, so that a test can write one back as a list of its
// own. Blank lines are dropped and do not count as levels.
std::vector<std::string> levelLines() {
  std::istringstream in(tk::read_file(kDisk + "/game.dat"));
  std::string line;
  std::vector<std::string> lines;
  std::getline(in, line);  // the count
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Start a game, then fly for 20 seconds, weaving and holding fire.
const char* kFlight = R"(
at 1.0 press P
at 1.5 down Alt
at 3.0 down Left
at 4.0 up Left
at 5.0 shot early.png
at 6.0 down Right
at 8.0 up Right
at 10.0 down Up
at 10.5 up Up
at 12.0 shot middle.png
at 14.0 down Left
at 15.0 up Left
at 16.0 down Down
at 17.0 up Down
at 21.0 shot late.png
at 21.5 close
)";

// Converts a palette colour to the one expected on screen: the top six bits are kept and the top
// two refill the low end. 200 becomes 200 | 3 = 203, while 0 and 255 stay as they are.
tk::Rgb rgb(const diskcheck::Rgb& c) {
  auto six = [](int v) { return static_cast<uint8_t>(((v >> 2) << 2) | (v >> 6)); };
  return {six(c.r), six(c.g), six(c.b)};
}

}  // namespace

// Runs the game once per level in a fresh folder, then judges three screenshots by the colours of
// that level's own background picture.
TEST(KelvoDiskPlay, EveryLevelLoadsAndFliesTwentySecondsOfFiring) {
  ASSERT_TRUE(fs::exists(kDisk + "/kelvo")) << "the game is built with its test";
  const std::vector<std::string> lines = levelLines();
  ASSERT_EQ(lines.size(), 5u);
  for (size_t level = 0; level < lines.size(); ++level) {
    SCOPED_TRACE(lines[level]);
    tk::TempDir dir;
    copyDisk(dir);
    // Only the level under test is listed, so play starts in it.
    ASSERT_TRUE(dir.write("game.dat", "1\n" + lines[level] + "\n"));
    tk::RunOptions o;
    o.script = kFlight;
    // Leaves room after the script's close at 21.5 seconds; a run that hangs is cut off.
    o.limit_seconds = 30;
    o.env = {{"KELVO_SCORE_FILE", dir.file("scores.dat")}};
    tk::RunResult r = tk::run(dir.file("kelvo"), dir, o);
    ASSERT_TRUE(r.ok()) << tk::describe(r);
    for (const char* failure : {"not found", "memory", "Game.dat", "ERROR loading sound"})
      EXPECT_EQ(r.err.find(failure), std::string::npos) << r.err;

    // What is on screen is this level's map: most pixels take its own picture colours.
    std::istringstream names(lines[level]);
    // The first two names on a level line are the map and the background tile picture.
    std::string map, back;
    names >> map >> back;
    // An unreadable file becomes empty bytes, so it is caught by the assertion below.
    auto picture =
        diskcheck::loadPicture(diskcheck::readFile(dir.file(back)).value_or(diskcheck::Bytes{}));
    ASSERT_TRUE(picture.has_value());
    std::set<std::tuple<int, int, int>> own;
    // The seven picture ramps, 128 to 239, belong to this level. The shared colours below them and
    // the extras from 240 up are left out, as they would not tell levels apart.
    for (int i = 128; i < 240; ++i) {
      tk::Rgb c = rgb(picture->palette[i]);
      own.insert({c.r, c.g, c.b});
    }
    std::vector<tk::Image> shots;
    for (const char* name : {"early.png", "middle.png", "late.png"}) {
      tk::Image shot = r.shot(name);
      ASSERT_TRUE(shot.valid()) << name;
      int mine = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
          tk::Rgb c = shot.at(x, y);
          mine += own.count({c.r, c.g, c.b}) ? 1 : 0;
        }
      // More than half the pixels must match, which leaves room for sprites, score and other
      // colours.
      EXPECT_GT(mine, shot.width() * shot.height() / 2) << name;
      // The fighter (its steel-blue body) and the white score digits are drawn.
      int ship = 0;
      // Indices 26 to 28, the middle shades of the steel ramp that starts at 24.
      for (int s = 2; s <= 4; ++s) ship += shot.count(rgb(picture->palette[24 + s]));
      EXPECT_GE(ship, 15) << name;
      // Looks only at the top 16 rows, so white elsewhere cannot stand in for the digits.
      EXPECT_GE(shot.count({255, 255, 255}, 0, 0, 319, 15), 5) << name;
      shots.push_back(shot);
    }
    // The map scrolls and things move: the three moments differ.
    int changed = 0;
    // Starts below the score strip and compares the middle shot with the late one.
    for (int y = 20; y < 200; ++y)
      for (int x = 0; x < 320; ++x) changed += !(shots[1].at(x, y) == shots[2].at(x, y));
    // That is 6400 of the 57600 pixels compared, one in nine.
    EXPECT_GT(changed, 320 * 20);
  }
}

// Records one run that holds fire from second 1 to 4, then compares the loudness of a window
// before play with one inside the burst.
TEST(KelvoDiskPlay, TheFourSoundsLoadAndTheShotsAreHeard) {
  ASSERT_TRUE(fs::exists(kDisk + "/kelvo")) << "the game is built with its test";
  tk::TempDir dir;
  copyDisk(dir);
  tk::RunOptions o;
  o.audio = true;
  o.limit_seconds = 10;
  o.env = {{"KELVO_SCORE_FILE", dir.file("scores.dat")}};
  o.script = "at 0.5 press P\nat 1.0 down Alt\nat 4.0 up Alt\nat 6.0 close\n";
  tk::RunResult r = tk::run(dir.file("kelvo"), dir, o);
  ASSERT_TRUE(r.ok()) << tk::describe(r);
  // Stderr must be exactly one newline, so any message at all fails here.
  EXPECT_EQ(r.err, "\n") << "every sound loaded and the card was found";
  const tk::Wav w = r.audio();
  ASSERT_TRUE(w.valid());
  // Mean absolute sample value between two times in seconds. The time is cut to whole frames
  // before multiplying by the channels, so a window starts on a frame: 0.5 s of stereo at 8000 Hz
  // is index 8000.
  auto loudness = [&](double from, double to) {
    double sum = 0;
    size_t a = static_cast<size_t>(from * w.rate) * w.channels;
    size_t b = std::min(w.samples.size(), static_cast<size_t>(to * w.rate) * w.channels);
    for (size_t i = a; i < b; ++i) sum += std::abs(static_cast<double>(w.samples[i]));
    // An empty window counts as silence, so a recording that ends before 1.2 s fails the laser
    // check.
    return b > a ? sum / static_cast<double>(b - a) : 0.0;
  };
  // The window closes just before P is pressed at 0.5 s.
  EXPECT_LT(loudness(0.0, 0.45), 50) << "quiet on the title";
  EXPECT_GT(loudness(1.2, 3.9), 500) << "the laser is heard while fire is held";
}
