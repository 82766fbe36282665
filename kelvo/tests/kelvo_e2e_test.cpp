// The kelvo program run headless on a small fixture disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vpc/testkit.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "disk_fixture.h"

namespace tk = vpc::testkit;

namespace {

const std::string kKelvo = std::string(VPC_DISK_DIR) + "/kelvo";

// The fixture's palette (from its pictures) as the screenshot shows it.
tk::Rgb shown(int index) {
  if (index == 255) return {255, 255, 255};
  auto six = [](int v) { return static_cast<uint8_t>(((v >> 2) << 2) | ((v >> 2) >> 4)); };
  const int g = (index * 3) & 255;
  return {six(index), six(g), six(255 - index)};
}

// A disk in dir, with the program copied in so that it cannot find another disk.
void makeDisk(const tk::TempDir& dir, int levels = 1) {
  disk_fixture::writeLevelFiles(dir, levels);
  ASSERT_TRUE(dir.copy_from(kKelvo, "kelvo"));
  ASSERT_EQ(chmod(dir.file("kelvo").c_str(), 0755), 0);
}

tk::RunResult runKelvo(const tk::TempDir& dir, const std::string& script, double limit = 60) {
  tk::RunOptions o;
  o.script = script;
  o.limit_seconds = limit;
  o.env.push_back({"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")});
  return tk::run(dir.file("kelvo"), dir, o);
}

const char* kNoSound =
    "ERROR loading sound:  laser.wav\n"
    "ERROR loading sound:  wooeep.wav\n"
    "ERROR loading sound:  boom.wav\n"
    "ERROR loading sound:  rumble.wav\n"
    "SB_Setup returned this error: Cannot detect DSP \n";

}  // namespace

TEST(KelvoStart, MissingOrBrokenFilesEndWithTheirMessage) {
  struct Case {
    const char* what;
    const char* remove;
    const char* file;
    const char* contents;
    std::string out;
  };
  const Case cases[] = {
      {"no game.dat", "game.dat", nullptr, nullptr, "Bad or missing file: Game.dat.\n"},
      {"seven levels", nullptr, "game.dat", "7 a b c d e f", "Game.dat: level count not 1 to 6\n"},
      {"no map", "map.map", nullptr, nullptr, std::string(kNoSound) + "map.map not found\n"},
      {"no tile attributes", "tiles.att", nullptr, nullptr,
       std::string(kNoSound) + "tiles.att not found\n"},
      {"map cut short", nullptr, "map.map", "\x16", std::string(kNoSound) + "map.map: truncated\n"},
      {"no sprite list", "sprites.lst", nullptr, nullptr,
       std::string(kNoSound) + "sprites.lst not found\n"},
      {"no sprite file", "b.spr", nullptr, nullptr, std::string(kNoSound) + "b.spr not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::TempDir dir;
    makeDisk(dir);
    if (c.remove != nullptr) {
      ASSERT_EQ(std::remove(dir.file(c.remove).c_str()), 0);
    }
    if (c.file != nullptr) {
      ASSERT_TRUE(dir.write(c.file, std::string(c.contents)));
    }
    const tk::RunResult r = runKelvo(dir, "at 0.5 down P\nat 0.7 up P\n", 20);
    EXPECT_EQ(r.exit_code, 1) << tk::describe(r);
    EXPECT_EQ(r.err, c.out) << tk::describe(r);
    EXPECT_EQ(r.out, "") << tk::describe(r);
  }
}

TEST(KelvoStart, FindsItsDiskWhenStartedElsewhere) {
  tk::TempDir dir;
  makeDisk(dir);
  // The program and its disk in a folder of their own; started from its parent.
  tk::TempDir elsewhere;
  for (const char* name : {"game.dat", "map.map", "tiles.att", "back.pcx", "fore.pcx", "a.spr",
                           "b.spr", "sprites.lst", "main.pcx", "kelvo"}) {
    ASSERT_TRUE(elsewhere.copy_from(dir.file(name), std::string("disk/") + name));
  }
  ASSERT_EQ(chmod(elsewhere.file("disk/kelvo").c_str(), 0755), 0);
  // Script, screenshot folder and score file named relative to where it was started.
  ASSERT_TRUE(elsewhere.write("script.txt", std::string("at 0.5 shot title.png\nat 1 close\n")));
  ASSERT_EQ(mkdir(elsewhere.file("shots").c_str(), 0755), 0);
  tk::RunOptions o;
  o.env = {{"VPC_INPUT", "script.txt"},
           {"VPC_SHOTS", "shots"},
           {"KELVO_SCORE_FILE", "scores/ZUBSCORE.DAT"}};
  const tk::RunResult r = tk::run(elsewhere.file("disk/kelvo"), elsewhere, o);
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_EQ(r.err, std::string(kNoSound) + "\n");
  const tk::Image title = tk::Image::load(elsewhere.file("shots/title.png"));
  ASSERT_TRUE(title.valid()) << tk::describe(r);
  // main.pcx of the fixture: tile colours 1 + t on a dark grid.
  EXPECT_EQ(title.at(8, 8), shown(1));
  EXPECT_EQ(elsewhere.read("scores/ZUBSCORE.DAT").substr(0, 21), "Orla Brenholt        ")
      << "the table lands where the user named it";
  EXPECT_FALSE(elsewhere.exists("disk/scores")) << "not in the data folder";
}

TEST(KelvoPlay, ShowsTheScorePanelLivesAndShipAndQuitsOnClose) {
  tk::TempDir dir;
  makeDisk(dir);
  const tk::RunResult r = runKelvo(dir,
                                   "at 0.5 down P\nat 0.7 up P\n"
                                   "at 2.0 shot play.png\n"
                                   "at 2.5 close\n");
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_EQ(r.err, std::string(kNoSound) + "\n");
  const tk::Image play = r.shot("play.png");
  ASSERT_TRUE(play.valid()) << tk::describe(r);
  EXPECT_EQ(play.width(), 320);
  EXPECT_EQ(play.height(), 200);
  // Lives digit 5 (image 4, colour 54) with its lower-left corner at (300, 13).
  EXPECT_EQ(play.at(301, 12), shown(54));
  EXPECT_EQ(play.at(306, 7), shown(54));
  EXPECT_NE(play.at(300, 13), shown(54));
  // HUD image B (colour 61) at (5, 13), HUD image A (colour 60) at (220, 13).
  EXPECT_EQ(play.at(6, 12), shown(61));
  EXPECT_EQ(play.at(221, 12), shown(60));
  // Score "0" centred between 5 and 100 of the panel, whose left edge is at 35:
  // x = 52 - 3 = 49, so the glyph's columns are 35 + 49 .. 35 + 53, its baseline
  // at 37 - 24 = 13. The zero's bottom row is 70h: columns 1 to 3 lit.
  const tk::Rgb white = shown(255);
  EXPECT_EQ(play.at(35 + 49 + 1, 13), white);
  EXPECT_EQ(play.at(35 + 49 + 3, 13), white);
  EXPECT_NE(play.at(35 + 49, 13), white);
  EXPECT_EQ(play.at(35 + 49, 12), white);  // the zero's sides
  EXPECT_EQ(play.at(35 + 49 + 4, 12), white);
  // The ship (colour 40) near x 132 + 1, 40 pixels above the bottom, drifting up.
  EXPECT_GT(play.count(shown(40), 120, 100, 170, 170), 200);
}

TEST(KelvoPlay, FliesThroughLevelOneToItsStatisticsAndOnIntoLevelTwo) {
  tk::TempDir dir;
  makeDisk(dir, 2);
  // Taller map, so that the view scrolls for the whole level.
  disk_fixture::writeBytes(dir.file("map.map"), disk_fixture::mapFile(22, 300));
  // Level 1 ends at wave clock 2600: one step per two frames of about two
  // play-clock ticks, so about 75 seconds in.
  const tk::RunResult r = runKelvo(dir,
                                   "at 0.5 down P\nat 0.7 up P\n"
                                   "at 1.0 down Alt\n"
                                   "at 3.0 press Esc\nat 3.5 press N\n"
                                   "at 4.0 shot resumed.png\n"
                                   "at 40 shot middle.png\n"
                                   "at 82 up Alt\n"
                                   "at 84 shot stats.png\n"
                                   "at 85 down Space\nat 85.5 up Space\n"
                                   "at 87 shot level2.png\n"
                                   "at 88 close\n",
                                   120);
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  const tk::Image resumed = r.shot("resumed.png");
  const tk::Image stats = r.shot("stats.png");
  const tk::Image level2 = r.shot("level2.png");
  ASSERT_TRUE(resumed.valid() && stats.valid() && level2.valid()) << tk::describe(r);
  const tk::Rgb white = shown(255);
  // After Esc and N play goes on: the banner of level 1 (colour 70) is still up.
  EXPECT_GT(resumed.count(shown(70), 130, 83, 190, 95), 400);
  // "LEVEL 1 COMPLETED" at (110, 10): the L's foot is a bar of five, its stem one column.
  for (int x = 110; x <= 114; ++x) EXPECT_EQ(stats.at(x, 10), white) << x;
  EXPECT_EQ(stats.at(110, 6), white);
  EXPECT_NE(stats.at(111, 6), white);
  EXPECT_EQ(stats.count(shown(40)), 0) << "no ship on the statistics screen";
  // Level 2: its banner (banner image 1, colour 71) in the middle of the window.
  EXPECT_GT(level2.count(shown(71), 130, 83, 190, 95), 400);
  EXPECT_GT(level2.count(shown(40)), 200) << "the ship is back";
}

namespace {

// A RIFF WAVE of a square tone: 8-bit or 16-bit mono at the given rate.
std::string squareWave(int bits, int rate, double seconds) {
  const int frames = static_cast<int>(rate * seconds);
  std::string data;
  for (int i = 0; i < frames; ++i) {
    const bool high = (i / (rate / 440 / 2)) % 2 == 0;
    if (bits == 8) {
      data.push_back(static_cast<char>(high ? 200 : 56));
    } else {
      const int16_t v = high ? 12000 : -12000;
      data.push_back(static_cast<char>(v & 0xFF));
      data.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
  }
  return tk::wav_bytes(1, bits, rate, data);
}

double energy(const tk::Wav& w, double from, double to) {
  double sum = 0;
  const size_t a = static_cast<size_t>(from * w.rate) * w.channels;
  const size_t b = std::min(w.samples.size(), static_cast<size_t>(to * w.rate) * w.channels);
  for (size_t i = a; i < b; ++i) sum += std::abs(static_cast<double>(w.samples[i]));
  return b > a ? sum / static_cast<double>(b - a) : 0;
}

}  // namespace

TEST(KelvoSound, ShotsSoundWithACardAndF2SilencesThem) {
  tk::TempDir dir;
  makeDisk(dir);
  ASSERT_TRUE(dir.write("laser.wav", squareWave(8, 11025, 0.3)));
  ASSERT_TRUE(dir.write("wooeep.wav", squareWave(16, 22050, 0.2)));
  ASSERT_TRUE(dir.write("boom.wav", squareWave(16, 44100, 0.2)));
  ASSERT_TRUE(dir.write("rumble.wav", squareWave(8, 8000, 0.2)));
  tk::RunOptions o;
  o.audio = true;
  o.limit_seconds = 20;
  o.script =
      "at 0.5 down P\nat 0.7 up P\n"
      "at 1.0 down Alt\n"
      "at 4.0 down F2\nat 4.1 up F2\n"  // sound off from here
      "at 7.0 close\n";
  o.env.push_back({"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")});
  const tk::RunResult r = tk::run(dir.file("kelvo"), dir, o);
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_EQ(r.err, "\n") << "every sound loaded and the card was found";
  const tk::Wav w = r.audio();
  ASSERT_TRUE(w.valid()) << tk::describe(r);
  EXPECT_LT(energy(w, 0.0, 0.9), 50) << "quiet on the title";
  EXPECT_GT(energy(w, 1.0, 3.9), 1000) << "the shots sound";
  EXPECT_LT(energy(w, 4.8, 7.0), 50) << "F2 turned the sound off";
}

TEST(KelvoSound, ASoundThatIsNotAFileIsSaidSoAndPlayGoesOn) {
  const tk::FileKind kinds[] = {tk::FileKind::fifo, tk::FileKind::folder};
  for (int device = 0; device <= 2; ++device) {
    SCOPED_TRACE(device == 2 ? "a device" : tk::name(kinds[device]));
    tk::TempDir dir;
    makeDisk(dir);
    ASSERT_TRUE(dir.write("wooeep.wav", squareWave(16, 22050, 0.2)));
    ASSERT_TRUE(dir.write("boom.wav", squareWave(16, 44100, 0.2)));
    ASSERT_TRUE(dir.write("rumble.wav", squareWave(8, 8000, 0.2)));
    if (device == 2) {
      ASSERT_EQ(symlink("/dev/null", dir.file("laser.wav").c_str()), 0);
    } else {
      ASSERT_EQ(tk::make_file(kinds[device], dir.file("laser.wav"), squareWave(8, 11025, 0.3)), "");
    }
    tk::RunOptions o;
    o.audio = true;
    o.limit_seconds = 5;
    o.script = "at 0.5 down P\nat 0.7 up P\nat 1.0 down Alt\nat 3.0 close\n";
    o.env.push_back({"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")});
    o.timeout_seconds = 60;  // only ends a hang: the run takes a fraction of that
    const tk::RunResult r = tk::run(dir.file("kelvo"), dir, o);
    EXPECT_FALSE(r.timed_out) << "waited on laser.wav";
    EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
    EXPECT_EQ(r.err, "ERROR loading sound:  laser.wav\nlaser.wav: not a file\n\n");
  }
}

TEST(KelvoStart, FileNamesFromTheDataFilesShowTheirControlBytesEscaped) {
  // A name in game.dat or a sprite list could send the terminal escape
  // sequences (here: clear the screen, set the window title, ring the bell).
  struct Case {
    const char* list;
    const char* name;
    const char* bad;
    const char* shown;
  };
  const Case cases[] = {
      {"game.dat", "map.map", "\x1b[2J\x1b[Hm.map", "\\x1b[2J\\x1b[Hm.map not found"},
      {"sprites.lst", "b.spr", "\x1b]0;b\x07\x7f\x9b", "\\x1b]0;b\\x07\\x7f\\x9b not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    tk::TempDir dir;
    makeDisk(dir);
    std::string list = dir.read(c.list);
    const size_t at = list.find(c.name);
    ASSERT_NE(at, std::string::npos);
    list.replace(at, std::string(c.name).size(), c.bad);
    ASSERT_TRUE(dir.write(c.list, list));
    const tk::RunResult r = runKelvo(dir, "at 0.5 down P\nat 0.7 up P\n", 20);
    EXPECT_EQ(r.exit_code, 1) << tk::describe(r);
    EXPECT_EQ(r.err, std::string(kNoSound) + c.shown + "\n");
  }
}
