// The shooter's data disk, built into a scratch folder and read back with the
// game's own loaders.
#include <gtest/gtest.h>
#include <vpc/testkit.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "builders.h"
#include "game_loaders.h"
#include "lettering.h"
#include "level_art.h"

namespace fs = std::filesystem;
using namespace diskcheck;
namespace tk = vpc::testkit;

namespace {

// Relative luminance (0..1) of a colour and the contrast ratio of two, as legibility
// guidelines measure them.
double luminance(Rgb c) {
  // Channel values up to 10 take the straight segment (10 / 255 = 0.0392, just under the
  // threshold); brighter ones take the power curve.
  auto lin = [](int v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The swap puts the lighter colour on top, so the order of the arguments does not matter and the
// result is at least 1. White on black gives 1.05 / 0.05 = 21, and the 0.05 keeps black from
// dividing by zero.
double contrast(Rgb a, Rgb b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// The disk is built once for the whole suite and its folder is shared, so a test here must only
// read it. Tests that change files or build again use folders of their own under KelvoDiskBuild.
class KelvoDisk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new tk::TempDir;
    // The result is kept rather than checked here, so that SetUp can fail each test of the suite
    // when the build failed.
    built_ = buildKelvoDisk(VPC_SOURCE_DIR "/disk", dir_->path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running over a half-built folder.
  void SetUp() override { ASSERT_TRUE(built_); }

  // The helpers return values, where the ASSERT macros cannot be used. They record a failure with
  // EXPECT and hand back something empty, so a missing file reaches the loader as zero bytes and
  // the test goes on.
  static Bytes file(const std::string& name) {
    auto b = readFile(dir_->file(name));
    EXPECT_TRUE(b.has_value()) << name << " is missing";
    return b.value_or(Bytes{});
  }
  struct Level {
    LevelNames names;  // the six names of its entry
  };
  // Gives an empty list when game.dat is refused, so a loop over it simply does nothing. Tests
  // that index the result assert that it holds five levels first.
  static std::vector<Level> levels() {
    auto list = loadLevelList(file("game.dat"));
    EXPECT_TRUE(list.has_value()) << "the game refuses game.dat";
    std::vector<Level> out;
    for (const LevelNames& names : list.value_or(std::vector<LevelNames>{})) out.push_back({names});
    return out;
  }
  // Joins the sprite sets in the order the level's list names them. A sprite's position in the
  // joined table is the number used throughout these tests, so a set that fails to load shifts all
  // sprites after it.
  static std::vector<Sprite> spriteTable(const Level& level) {
    auto list = loadSpriteList(file(level.names[5]));
    EXPECT_TRUE(list.has_value()) << "the game refuses " << level.names[5];
    std::vector<Sprite> table;
    for (const std::string& name : list.value_or(std::vector<std::string>{})) {
      auto set = loadSpriteSet(file(name));
      EXPECT_TRUE(set.has_value()) << name << " is not a sprite set";
      if (set) table.insert(table.end(), set->begin(), set->end());
    }
    return table;
  }
  static Picture picture(const std::string& name) {
    auto p = loadPicture(file(name));
    EXPECT_TRUE(p.has_value()) << "the graphics kit refuses " << name;
    return p.value_or(Picture{});
  }

  static inline tk::TempDir* dir_ = nullptr;
  static inline bool built_ = false;
};

TEST_F(KelvoDisk, LevelListNamesFiveLevelsWhoseFilesAllExist) {
  const std::vector<Level> ls = levels();
  EXPECT_EQ(ls.size(), 5u);
  for (const Level& level : ls) {
    ASSERT_EQ(level.names.size(), 6u);
    for (const std::string& name : level.names) EXPECT_TRUE(dir_->exists(name)) << name;
  }
  for (const char* name :
       {"main.pcx", "obj.pcx", "gclear.pcx", "laser.wav", "wooeep.wav", "boom.wav", "rumble.wav"})
    EXPECT_TRUE(dir_->exists(name)) << name;
}

// Size limits of the image sets: where the game draws each image decides what fits.
struct SetLimit {
  // Both ends of the range are included, and the sizes are in pixels.
  int first, last, maxW, maxH;
  const char* what;
};
// The numbers follow the image sets of play laid end to end: 3 ship, 9 lives digits, 3 HUD, 9
// banner, 7 explosion A, 3 spare, 9 enemy, 2 bullet, 5 explosion B and 7 second enemy images make
// 57, numbered 0 to 56. Images 14, 29 and 31 to 33 have no limit here.
const SetLimit kSetLimits[] = {
    {0, 2, 26, 25, "ship: the top limit keeps a taller ship partly off screen"},
    {3, 11, 12, 13, "lives digits: bottom at 13 rows below the window top"},
    {12, 12, 80, 13, "HUD image A: from x 220 up to the lives digit at 300"},
    {13, 13, 60, 13, "HUD image B: from x 5 up to the score digits (seven from x 66)"},
    {15, 19, 60, 90, "banners: left edge at 130, so 60 wide stands centred"},
    {20, 23, 24, 24, "bonus objects"},
    {24, 28, 40, 40, "explosion A"},
    {30, 30, 4, 12, "the shot"},
    {34, 42, 40, 40, "enemies: spawned 40 rows above the page, side entries 40 off"},
    {43, 44, 8, 8, "bullets"},
    {45, 49, 40, 40, "explosion B"},
    {50, 56, 40, 40, "second enemies"},
};

TEST_F(KelvoDisk, EveryLevelsSpritesFillTheImageSetsWithinTheirLimits) {
  for (const Level& level : levels()) {
    SCOPED_TRACE(level.names[5]);
    std::vector<Sprite> table = spriteTable(level);
    // Fatal, because the checks below index the table up to 56.
    ASSERT_GE(table.size(), 57u);
    ASSERT_LE(table.size(), 110u);
    for (size_t i = 0; i < table.size(); ++i) {
      // Also keeps each bitmap within the 65536-byte buffer in which drawActor's blink builds the
      // silhouette.
      EXPECT_LE(table[i].w * table[i].h, 65535) << "sprite " << i;
      // Colour 0 is transparent, so a sprite of zeros only would be invisible in play.
      EXPECT_TRUE(
          std::any_of(table[i].px.begin(), table[i].px.end(), [](uint8_t p) { return p != 0; }))
          << "sprite " << i << " is blank";
    }
    for (const SetLimit& lim : kSetLimits)
      for (int i = lim.first; i <= lim.last; ++i) {
        EXPECT_LE(table[i].w, lim.maxW) << lim.what << ", sprite " << i;
        EXPECT_LE(table[i].h, lim.maxH) << lim.what << ", sprite " << i;
      }
    // The shot leaves at ship x + 10 and should come out of the nose.
    const Sprite &ship = table[0], &shot = table[30];
    // Compares the two centre lines. A ship 26 wide has its centre at 13 and a shot 4 wide has it
    // at 10 + 2 = 12, which is just within the tolerance of one pixel.
    EXPECT_NEAR(10 + shot.w / 2.0, ship.w / 2.0, 1.0);
    // Kinds 9 and 10 animate through second enemy images 1 to 3; kind 0 through enemy 0 and 1.
    EXPECT_NE(table[51].px, table[52].px);
    EXPECT_NE(table[52].px, table[53].px);
    EXPECT_NE(table[34].px, table[35].px);
  }
}

TEST_F(KelvoDisk, SpriteListsShareOneLayoutSoReloadsReuseTheRecords) {
  std::vector<size_t> sizes;
  for (const Level& level : levels()) sizes.push_back(spriteTable(level).size());
  ASSERT_EQ(sizes.size(), 5u);
  // Only the number of sprites is compared, not their sizes or pixels.
  for (size_t s : sizes) EXPECT_EQ(s, sizes[0]);
}

// The maps are made as tall as the game's levels last: the clock they are made
// for must be the one at which the game ends the level.
TEST(KelvoDiskBuild, MapsAreMadeForTheClocksAtWhichTheGameEndsItsLevels) {
  // Searches upwards for the first clock value at which the game ends the level. The cap of 30000
  // turns a level that never ends into a failed comparison instead of an endless loop.
  for (int l = 0; l < 5; ++l) {
    int end = 0;
    while (end < 30000 && !gameEndsLevelAt(l, end)) ++end;
    EXPECT_EQ(end, kdisk::levelEndClock(l)) << "level " << l + 1;
  }
}

TEST_F(KelvoDisk, MapsFitThePagesAndTheirTilesExist) {
  std::vector<Level> ls = levels();
  ASSERT_EQ(ls.size(), 5u);
  for (int l = 0; l < 5; ++l) {
    SCOPED_TRACE(ls[l].names[0]);
    auto map = loadMap(file(ls[l].names[0]));
    ASSERT_TRUE(map.has_value()) << "the game refuses the map";
    // The tile loop below reads columns 0 to 21, so a narrower map would be read outside its
    // cells.
    EXPECT_GE(map->w, 22);
    // startLevel asks for view row 6000, and the lowest view of a map starts at its height times
    // 16 less 200. For 387 rows that is 5992, still within reach; for 388 it is 6008, and the
    // bottom 8 pixel rows would be missed.
    EXPECT_LE(map->h, 387) << "taller maps would not start at their bottom";

    auto back = loadPicture(file(ls[l].names[1]));
    auto fore = loadPicture(file(ls[l].names[3]));
    ASSERT_TRUE(back && fore);
    EXPECT_TRUE(back->colours256 && fore->colours256);
    EXPECT_EQ(back->w, 320) << "wider would overwrite the foreground strip";
    EXPECT_LE(back->h, 192) << "taller would reach the score panel's work strip";
    EXPECT_EQ(fore->w, 64);
    EXPECT_EQ(fore->h, 112);
    EXPECT_TRUE(std::equal(back->palette.begin(), back->palette.end(), fore->palette.begin(),
                           [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }))
        << "the foreground tiles are shown with the background picture's palette";
    // Tiles are 16 pixels square, 20 to a row of the picture. The full 192 rows give 12 * 20 = 240
    // tiles, and a partial row at the bottom does not count.
    const int tilesInPicture = back->h / 16 * 20;
    for (int c = 0; c < 22; ++c)
      for (int r = 0; r < map->h; ++r) {
        ASSERT_LT(map->backAt(c, r), tilesInPicture) << "cell " << c << "," << r;
        int f = map->foreAt(c, r);
        // Numbers above 27 mean no foreground tile. The 64 x 112 picture holds 28 tiles in two
        // blocks, each two tiles wide and seven high: 0 to 13 on the left, 14 to 27 on the right.
        // Tile 17 is number 3 of the right block, so it starts at x 32 + 16 = 48 and y 16.
        if (f > 27) continue;
        int fx = f < 14 ? (f & 1) * 16 : 32 + ((f - 14) & 1) * 16,
            fy = (f < 14 ? f : f - 14) / 2 * 16;
        bool any = false;
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) any = any || fore->px[(fy + y) * 64 + fx + x] != 0;
        ASSERT_TRUE(any) << "foreground tile " << f << " is empty";
      }
    auto attr = file(ls[l].names[2]);
    EXPECT_GE(attr.size(), 240u);
  }
}

const Rgb kBlack{0, 0, 0};

TEST_F(KelvoDisk, TextColoursAreLegibleOnEveryPaletteTheyAreDrawnWith) {
  std::vector<Level> ls = levels();
  ASSERT_EQ(ls.size(), 5u);
  // Statistics and dialogs: colour 255 (5 on level 2) over the cleared screen.
  for (int l = 0; l < 5; ++l) {
    auto back = loadPicture(file(ls[l].names[1]));
    ASSERT_TRUE(back);
    // Text over a cleared screen has to reach 7 to 1, stricter than the 3 to 1 asked over the play
    // tiles below.
    EXPECT_GE(contrast(back->palette[255], kBlack), 7.0) << ls[l].names[1];
    // The quit question is drawn in 255 over the frozen play screen: the tiles stay
    // dark enough for white text nearly everywhere.
    std::vector<double> lum;
    for (uint8_t p : back->px) lum.push_back(luminance(back->palette[p]));
    std::sort(lum.begin(), lum.end());
    // Nine tenths of the picture's pixels are no brighter than this; the brightest tenth is left
    // out of the check.
    const double p90 = lum[lum.size() * 9 / 10];
    // Written out rather than passed to contrast(), which would swap the two and accept dark text
    // on bright tiles. With white text the limit works out at p90 = 1.05 / 3 - 0.05 = 0.30.
    EXPECT_GE((luminance(back->palette[255]) + 0.05) / (p90 + 0.05), 3.0) << ls[l].names[1];
    if (l == 1) {
      EXPECT_GE(contrast(back->palette[5], kBlack), 7.0);
    }
  }
  // Help and options pages over main.pcx's palette, high scores in 255.
  auto title = loadPicture(file("main.pcx"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->w, 320);
  EXPECT_EQ(title->h, 200);
  for (int c : {1, 13, 255}) EXPECT_GE(contrast(title->palette[c], kBlack), 7.0) << "colour " << c;
  // Help page 5 draws over obj.pcx itself: every pixel behind its texts must let them read.
  auto obj = loadPicture(file("obj.pcx"));
  ASSERT_TRUE(obj);
  // The size is asserted because the pixels are addressed below as y * 320 + x.
  ASSERT_EQ(obj->w, 320);
  ASSERT_EQ(obj->h, 200);
  struct Line {
    int x, y, chars, colour;
  };
  // Each entry is the left edge, the bottom row, the number of characters and the colour. A
  // character takes 6 columns and 5 rows, so the 30 characters at x 80 cover x 80 to 259 and y 141
  // to 145.
  const Line lines[] = {
      {130, 10, 8, 1}, {80, 85, 14, 1}, {80, 115, 17, 1}, {80, 145, 30, 1}, {40, 180, 19, 255}};
  for (const Line& t : lines)
    for (int y = t.y - 4; y <= t.y; ++y)
      for (int x = t.x; x < t.x + t.chars * 6; ++x)
        ASSERT_GE(contrast(obj->palette[t.colour], obj->palette[obj->px[y * 320 + x]]), 4.5)
            << "behind the text at " << t.x << "," << t.y << ": pixel " << x << "," << y;
  // The three objects stand left of their lines, centred on them.
  auto table = spriteTable(ls[0]);
  for (int i = 0; i < 3; ++i) {
    // Two rows above the bottom is the middle of the five text rows, for example 83 for the line
    // at 85.
    int y = lines[1 + i].y - 2, coloured = 0;
    // The pixel at x 100, inside the text area, stands for the background; of the 48 pixels to the
    // left of the text at least 10 must differ from it.
    for (int x = 30; x < 78; ++x) coloured += obj->px[y * 320 + x] != obj->px[y * 320 + 100];
    EXPECT_GE(coloured, 10) << "no object beside line " << i;
  }
}

TEST_F(KelvoDisk, ShotsBulletsAndBonusObjectsOutshineEveryBackground) {
  for (const Level& level : levels()) {
    SCOPED_TRACE(level.names[1]);
    auto back = loadPicture(file(level.names[1]));
    ASSERT_TRUE(back);
    std::vector<double> lum;
    for (uint8_t p : back->px) lum.push_back(luminance(back->palette[p]));
    std::sort(lum.begin(), lum.end());
    // Two measures are used below: a sprite must be brighter than 95 percent of the background,
    // and must reach 3 to 1 against its middle value.
    const double median = lum[lum.size() / 2], p95 = lum[lum.size() * 95 / 100];
    std::vector<Sprite> table = spriteTable(level);
    for (int i : {0, 20, 21, 22, 23, 30, 43, 44}) {
      double brightest = 0;
      // Only the brightest visible pixel counts, so a sprite may have a dark outline. The
      // background's palette is used because the sprites are shown with it.
      for (uint8_t p : table[i].px)
        if (p) brightest = std::max(brightest, luminance(back->palette[p]));
      EXPECT_GT(brightest, p95) << "sprite " << i;
      EXPECT_GE((brightest + 0.05) / (median + 0.05), 3.0) << "sprite " << i;
    }
  }
}

TEST_F(KelvoDisk, SoundsAreShortLoud8BitMonoEffects) {
  for (const char* name : {"laser.wav", "wooeep.wav", "boom.wav", "rumble.wav"}) {
    SCOPED_TRACE(name);
    auto wav = loadSound(file(name));
    ASSERT_TRUE(wav.has_value()) << "the sound kit refuses it";
    double seconds = static_cast<double>(wav->samples.size()) / wav->rate;
    EXPECT_GT(seconds, 0.08);
    EXPECT_LT(seconds, 1.0);
    // Samples come as 16 bits: 256 a step of the 8-bit file.
    int peak = 0;
    for (int16_t s : wav->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // 80 steps of 256 are 20480, about 62 percent of the largest 16-bit sample.
    EXPECT_GE(peak, 80 * 256);
    // Starting and ending within two 8-bit steps of silence avoids a jump in the output when the
    // effect begins or stops.
    EXPECT_LE(std::abs(wav->samples.front()), 2 * 256) << "a click at the start";
    EXPECT_LE(std::abs(wav->samples.back()), 2 * 256) << "a click at the end";
  }
}

TEST(KelvoDiskBuild, SameSourcesGiveTheSameBytesAndUnchangedFilesAreNotRewritten) {
  tk::TempDir dirA, dirB;
  const fs::path a = dirA.path(), b = dirB.path();
  ASSERT_TRUE(buildKelvoDisk(VPC_SOURCE_DIR "/disk", a.string()));
  ASSERT_TRUE(buildKelvoDisk(VPC_SOURCE_DIR "/disk", b.string()));
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(a)) names.insert(e.path().filename().string());
  // Without a lower bound, an almost empty folder would pass the comparisons below.
  ASSERT_GT(names.size(), 40u);
  for (const std::string& n : names)
    EXPECT_EQ(readFile((a / n).string()), readFile((b / n).string())) << n;

  // Age every file, damage one, build again: only the damaged one is written.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Every file gets exactly the same time, so any other time after the second build shows that the
  // file was written.
  for (const std::string& n : names) fs::last_write_time(a / n, old);
  {
    Bytes junk = {1, 2, 3};
    std::FILE* f = std::fopen((a / "level3.map").string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
    // Puts the old time back, so that the damaged file differs from the others in content only and
    // the builder cannot find it by its date.
    fs::last_write_time(a / "level3.map", old);
  }
  ASSERT_TRUE(buildKelvoDisk(VPC_SOURCE_DIR "/disk", a.string()));
  for (const std::string& n : names) {
    bool rewritten = fs::last_write_time(a / n) != old;
    // Checks both directions: the damaged file must be written and the others must keep their
    // time.
    EXPECT_EQ(rewritten, n == "level3.map") << n;
  }
  // Folder b was never damaged, so it serves as the reference for the repaired file.
  EXPECT_EQ(readFile((a / "level3.map").string()), readFile((b / "level3.map").string()));
}

TEST(KelvoDiskBuild, AnOutputThatCannotBeWrittenIsReportedAsAFailure) {
  tk::TempDir dir;
  ASSERT_TRUE(dir.write("not-a-folder", ""));
  // A plain file stands where a folder is needed. It is tried first as the parent of the output
  // folder and then as the output folder itself; in neither case can files be created below it.
  const fs::path blocker = dir.file("not-a-folder");
  EXPECT_FALSE(buildKelvoDisk(VPC_SOURCE_DIR "/disk", (blocker / "disk").string()));
  EXPECT_FALSE(buildKelvoDisk(VPC_SOURCE_DIR "/disk", blocker.string()));
}

TEST(KelvoLettering, EveryLetterAndDigitHasSevenFullRows) {
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-:.![]',?")) {
    const char* rows = kdisk::glyphRows(c);
    ASSERT_NE(rows, nullptr) << c;
    // A glyph is one string of 7 rows of 5 cells, without separators, hence 35 characters.
    EXPECT_EQ(std::string(rows).size(), 35u) << c;
  }
  // Compares pointers, not text: the small letter must lead to the very same glyph as the capital.
  EXPECT_EQ(kdisk::glyphRows('a'), kdisk::glyphRows('A'));
}

TEST(KelvoLettering, TheJHangsItsStemFromTheBarAndEndsInAHookToTheLeft) {
  const std::string j = kdisk::glyphRows('J');
  ASSERT_EQ(j.size(), 35u);
  // Rows follow one another from the top, 5 cells each, with '#' for ink.
  auto at = [&](int x, int y) { return j[y * 5 + x] == '#'; };
  // The stem is taken to be the rightmost inked cell of row 1, just below the bar, so the test
  // does not fix the column it stands in.
  int stem = -1;
  for (int x = 4; x >= 0 && stem < 0; --x)
    if (at(x, 1)) stem = x;
  // Column 0 would leave no room for the hook, and -1 means that row 1 is empty.
  ASSERT_GE(stem, 1);
  EXPECT_TRUE(at(stem, 0)) << "the stem hangs from the top bar";
  for (int y = 1; y <= 5; ++y) EXPECT_TRUE(at(stem, y)) << "the stem is broken at row " << y;
  // Row 0 is left out because the bar may reach past the stem on the right.
  for (int x = stem + 1; x < 5; ++x)
    for (int y = 1; y < 7; ++y) EXPECT_FALSE(at(x, y)) << "a stray pixel right of the stem";
  bool hook = false;
  for (int x = 0; x < stem; ++x) hook = hook || at(x, 6);
  EXPECT_TRUE(hook) << "the bottom row curls to the left";
  EXPECT_FALSE(at(stem, 6)) << "the hook is rounded";
}

}  // namespace
