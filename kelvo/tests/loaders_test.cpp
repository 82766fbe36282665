/*
 * Checks the parsers for level lists, sprite sets and sprite lists, and the loader that turns the
 * current sprite list into image sets. The parsers work on bytes in memory and return null or an
 * error message, so their tests feed them good and broken input directly. loadSprites opens files
 * by relative name and ends the program on failure, so its tests work inside a temporary directory
 * and run failing loads in a child process. The levels and spriteStore globals outlive a single
 * test, so both loading tests first make sure that one full load has taken place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "disk_fixture.h"
#include "front/game_data.h"
#include "front/sprite_loader.h"
#include "front/startup.h"
#include "play_fixture.h"

using namespace kelvo;

using namespace disk_fixture;

namespace {

// A file that cannot be opened gives an empty string, which then shows up as a mismatch in the
// caller's comparison.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a loader that must stop the program; returns what it wrote to stderr.
template <typename F>
std::string fatalOutput(const TempDir& dir, F loader) {
  const std::string out = dir.file("stderr.txt");
  // The block runs in a child process, so whatever the loader does to the globals stays there. Its
  // stderr goes to the file, which leaves the death test nothing to match, hence the empty
  // pattern. A loader that comes back writes "returned" and exits with 3 instead of the expected
  // 1.
  EXPECT_EXIT(
      {
        if (std::freopen(out.c_str(), "w", stderr) == nullptr) std::abort();
        loader();
        std::fprintf(stderr, "returned\n");
        std::exit(3);
      },
      testing::ExitedWithCode(1), "");
  return readAll(out);
}

}  // namespace

TEST(LevelList, ReadsCountAndNames) {
  // Spaces, tabs and both kinds of line end separate the names, and the last name ends with the
  // text itself. It has 12 characters, the longest length allowed.
  const std::string text = "  2\r\nm1 b1 a1 f1 x1 s1\n m2\tb2 a2 f2 x2 abcdefgh.lst";
  ASSERT_EQ(parseLevelList(text.data(), text.size()), nullptr);
  EXPECT_EQ(levels.levelCount, 2);
  EXPECT_STREQ(levels.levelTable[0][kNameMap], "m1");
  EXPECT_STREQ(levels.levelTable[0][kNameForegroundTiles], "f1");
  EXPECT_STREQ(levels.levelTable[1][kNameSpriteList], "abcdefgh.lst");
  // Levels count from 0 here, so 1 selects the second row, m2 to abcdefgh.lst.
  makeLevelCurrent(1);
  EXPECT_STREQ(levels.currentNames[kNameBackgroundTiles], "b2");
  EXPECT_STREQ(levels.currentNames[kNameSpriteList], "abcdefgh.lst");
}

TEST(LevelList, RefusesTextOutsideTheLimits) {
  const std::string six = "m b a f x s ";
  struct Case {
    std::string text;
    const char* message;
  };
  // The text starting with 7 carries seven complete levels, so its count is the only thing wrong
  // with it. The one starting with 2 has 11 of the 12 names it needs, and the last name is 13
  // characters long.
  const Case cases[] = {
      {"", "Game.dat: no level count"},
      {"two m b a f x s", "Game.dat: no level count"},
      {"0", "Game.dat: level count not 1 to 6"},
      {"7 " + six + six + six + six + six + six + six, "Game.dat: level count not 1 to 6"},
      {"-1 " + six, "Game.dat: level count not 1 to 6"},
      {"2 " + six + "m b a f x", "Game.dat: a level lacks names"},
      {"1 m b a f x abcdefghijklm", "Game.dat: a name over 12 characters"},
  };
  // A good one-level list goes in first, so that levelCount has a known value of 1 which a refused
  // text must leave alone.
  const std::string good = "1 " + six;
  ASSERT_EQ(parseLevelList(good.data(), good.size()), nullptr);
  for (const Case& c : cases) {
    const char* error = parseLevelList(c.text.data(), c.text.size());
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_STREQ(error, c.message) << c.text;
    EXPECT_EQ(levels.levelCount, 1) << "a refused text changes nothing";
  }
  // Twelve characters is still a name.
  const std::string twelve = "1 m b a f x abcdefghijkl";
  EXPECT_EQ(parseLevelList(twelve.data(), twelve.size()), nullptr);
}

TEST(SpriteSet, ParsesEntriesAndRefusesBrokenFiles) {
  // The sizes cover the edges: an entry without pixels, and 255 x 257 = 65535 pixels, the largest
  // sprite accepted.
  const auto good = spriteSet({{2, 3, 9}, {0, 0, 0}, {255, 257, 1}});
  std::vector<SpriteEntry> entries;
  ASSERT_EQ(parseSpriteSet(good.data(), good.size(), &entries), nullptr);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].width, 2);
  EXPECT_EQ(entries[0].height, 3);
  EXPECT_EQ(entries[0].kept[0], 2);  // the four words after the two skipped ones
  EXPECT_EQ(entries[0].kept[3], 5);
  EXPECT_EQ(entries[0].pixelOffset, 2u + 16u);
  EXPECT_EQ(good[entries[0].pixelOffset], 9);
  // The count takes 2 bytes and an entry header 16. Entry 0 has its 6 pixels at 18 to 23, the
  // empty entry 1 is a header at 24 to 39, and the header of entry 2 ends at 56.
  EXPECT_EQ(entries[2].pixelOffset, 2u + 16u + 6u + 16u + 16u);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "truncated"});
  cases.push_back({"pixels cut", std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated"});
  // Ten bytes are the count and the first 8 of the 16 header bytes.
  cases.push_back(
      {"entry header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10), "truncated"});
  cases.push_back({"count says more", spriteSet({{1, 1, 1}}), "truncated"});
  cases.back().bytes[0] = 2;
  // 256 x 256 is 65536, one pixel over the limit.
  cases.push_back({"over 65535 pixels", spriteSet({{256, 256, 1}}), "sprite over 65535 pixels"});
  cases.push_back({"negative size", spriteSet({{1, 1, 1}}), "bad sprite size"});
  // The width is stored low byte first at bytes 2 and 3, so 1 becomes 0xFF01.
  cases.back().bytes[3] = 0xFF;  // width -255
  // This file and the next end right after the count, yet the message must be about the count, so
  // it has to be checked before the entries are read.
  cases.push_back({"negative count", {0xFF, 0xFF}, "bad sprite count"});
  cases.push_back({"count over 110", {111, 0}, "more than 110 sprites"});
  for (const Case& c : cases) {
    const char* error = parseSpriteSet(c.bytes.data(), c.bytes.size(), &entries);
    ASSERT_NE(error, nullptr) << c.what;
    EXPECT_STREQ(error, c.message) << c.what;
  }
}

TEST(SpriteList, ParsesNamesAndRefusesBrokenLists) {
  std::vector<std::string> names;
  const std::string good = "3\r\n one.spr\ttwo.spr\nthree.spr\n";
  ASSERT_EQ(parseSpriteList(good.data(), good.size(), &names), nullptr);
  EXPECT_EQ(names, (std::vector<std::string>{"one.spr", "two.spr", "three.spr"}));
  for (const std::string& bad : {std::string(""), std::string("x"), std::string("2 one.spr"),
                                 std::string("-1"), std::string("999 a")}) {
    EXPECT_NE(parseSpriteList(bad.data(), bad.size(), &names), nullptr) << bad;
  }
}

class SpriteLoading : public testing::Test {
 protected:
  void SetUp() override {
    play_fixture::startPlatform();
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    writeLevelFiles(dir, 1);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    std::strcpy(levels.currentNames[kNameSpriteList], "sprites.lst");
  }
  // Leaves the directory before the dir member is destroyed, which happens after TearDown.
  void TearDown() override { ASSERT_EQ(chdir(oldDir), 0); }

  TempDir dir;
  char oldDir[4096];
};

TEST_F(SpriteLoading, FillsTheImageSetsAndReusesRecordsOnReload) {
  // The first load of the process passes true, later ones pass false. Testing spriteRecords lets
  // the tests run in either order or alone.
  if (spriteStore.spriteRecords == 0) loadSprites(true);
  ASSERT_EQ(spriteStore.spriteCount, 57);
  const auto specs = standardSprites();
  for (int i = 0; i < 57; ++i) {
    ASSERT_EQ(spriteStore.spriteTable[i]->width, specs[i].w) << i;
    ASSERT_EQ(spriteStore.spriteTable[i]->height, specs[i].h) << i;
  }
  struct Slice {
    Sprite** set;
    int first, count;
  };
  // The slices follow each other without gaps and add up to 57, so every table entry belongs to
  // exactly one image set.
  const Slice slices[] = {{images.shipImages, 0, 3},        {images.livesDigitImages, 3, 9},
                          {images.hudImages, 12, 3},        {images.bannerImages, 15, 9},
                          {images.explosionAImages, 24, 7}, {images.spareImages, 31, 3},
                          {images.enemyImages, 34, 9},      {images.bulletImages, 43, 2},
                          {images.explosionBImages, 45, 5}, {images.secondEnemyImages, 50, 7}};
  for (const Slice& s : slices) {
    for (int i = 0; i < s.count; ++i) EXPECT_EQ(s.set[i], spriteStore.spriteTable[s.first + i]);
  }
  EXPECT_EQ(images.explosionAImages[6]->width, 2) << "the shot image";
  EXPECT_EQ(images.shipImages[0]->bitmap[24 + 1], 40) << "row 1, column 1 of the ship";

  // A reload must refill the same Sprite records, because pointers to them are held elsewhere, as
  // in the image sets.
  Sprite* records[57];
  std::memcpy(records, spriteStore.spriteTable, sizeof records);
  loadSprites(false);
  for (int i = 0; i < 57; ++i) EXPECT_EQ(spriteStore.spriteTable[i], records[i]);
  EXPECT_EQ(images.enemyImages[8], spriteStore.spriteTable[42]);
  EXPECT_EQ(images.secondEnemyImages[6]->bitmap[18 + 1], 136);
}

TEST_F(SpriteLoading, BrokenListsAndFilesStopTheProgramNamingTheFile) {
  if (spriteStore.spriteRecords == 0) loadSprites(true);
  const auto specs = standardSprites();
  auto many = specs;
  many.insert(many.end(), specs.begin(), specs.end());
  struct Case {
    const char* list;
    std::vector<SpriteSpec> sprites;
    const char* message;
  };
  // The counts sit on both sides of the 57 sprites of the first load: 56 is too few, 58 too many.
  // 300 x 300 is 90000 pixels.
  const Case cases[] = {
      {"nothere.lst", {}, "nothere.lst not found\n"},
      {"1 missing.spr", {}, "missing.spr not found\n"},
      {"1 c.spr", std::vector<SpriteSpec>(specs.begin(), specs.begin() + 56),
       "sprites.lst: fewer than 57 sprites\n"},
      {"1 c.spr", std::vector<SpriteSpec>(many.begin(), many.begin() + 58),
       "sprites.lst: more sprites than the first list\n"},
      {"1 c.spr", {{300, 300, 1}}, "c.spr: sprite over 65535 pixels\n"},
      {"2 a.spr", {}, "sprites.lst: fewer files than counted\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::strcpy(levels.currentNames[kNameSpriteList], "sprites.lst");
    // This case names a list file that is never written, so its text serves as the file name and
    // not as the contents.
    if (std::strcmp(c.list, "nothere.lst") == 0) {
      std::strcpy(levels.currentNames[kNameSpriteList], "nothere.lst");
    } else {
      writeText(dir.file("sprites.lst"), c.list);
      writeBytes(dir.file("c.spr"), spriteSet(c.sprites));
    }
    // The failing reload happens in the child, so each case starts from the intact first load.
    EXPECT_EQ(fatalOutput(dir, [] { loadSprites(false); }), c.message);
  }
}
