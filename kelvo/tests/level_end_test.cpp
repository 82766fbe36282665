/*
 * Checks the end of a level in two stages. The first tests compare the computed texts, positions,
 * colours and bonuses with tables and need no display. The fixture then starts the headless
 * platform once for its suite, with Space held down by an input script, and runs the real screen
 * for five levels. Each run starts from freshly set view and play state, and is judged by the
 * ticks it took, the state it left and the pixels on the displayed page.
 */
#include "engine/level_end.h"

#include <gfxkit/gfx.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vpc/lifecycle.h>
#include <vpc/testkit.h>
#include <vpc/video.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actor.h"
#include "engine/tile_map.h"
#include "engine/wave_scripts.h"

using namespace kelvo;

namespace {

struct Expected {
  int level;
  // Hits are fired minus missed: 12 - 5 gives "7". The row with 65535 fired and 1 missed expects
  // "65534", so the count must not pass through a signed 16-bit value.
  uint16_t fired, missed;
  int32_t total;
  const char* title;
  const char* hit;
  const char* bonus;
  int colour;
};

TEST(LevelEnd, StatisticsScreenTextsAndNumbers) {
  const Expected cases[] = {
      {0, 12, 5, 1234, "LEVEL 1 COMPLETED", "7", "500", 255},
      {1, 0, 0, 1000, "LEVEL 2 COMPLETED", "0", "1000", 5},
      {2, 300, 300, 99999, "LEVEL 3 COMPLETED", "0", "1500", 255},
      {3, 65535, 1, 2000, "LEVEL 4 COMPLETED", "65534", "2000", 255},
      {4, 40, 10, 123456789, "LEVEL 5 COMPLETED", "30", "3000", 255},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.level);
    StatScreen s = levelEndScreen(e.level, e.fired, e.missed, e.total);
    struct Line {
      std::string text;
      int x, y;
    };
    const Line lines[] = {
        {e.title, 110, 10},
        {"Bullets fired:", 40, 50},
        {std::to_string(e.fired), 130, 50},
        {"Bullets Hit:", 40, 60},
        {e.hit, 130, 60},
        {"BONUS:", 40, 70},
        {e.bonus, 130, 70},
        {"Total score:", 40, 80},
        {std::to_string(e.total), 130, 80},
        {"PRESS SPACE TO CONTINUE", 90, 180},
    };
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].text, lines[i].text) << "line " << i;
      EXPECT_EQ(s[i].x, lines[i].x) << "line " << i;
      EXPECT_EQ(s[i].y, lines[i].y) << "line " << i;
    }
    EXPECT_EQ(levelEndColour(e.level), e.colour);
  }
}

TEST(LevelEnd, BonusPerLevel) {
  // Levels count from 0, and the sixth has no bonus.
  const int32_t bonus[] = {500, 1000, 1500, 2000, 3000, 0};
  for (int level = 0; level < 6; ++level) EXPECT_EQ(levelBonusFor(level), bonus[level]);
}

// The screen itself, on the headless platform with Space held from the start:
// it must still wait before it ends, then settle the level.
class LevelEndScreen : public ::testing::Test {
 protected:
  // Shared by the whole suite, because the input script in it belongs to the single platform
  // start. It is created in SetUpTestSuite and deleted in TearDownTestSuite.
  static inline vpc::testkit::TempDir* scratch = nullptr;
  static void TearDownTestSuite() {
    delete scratch;
    scratch = nullptr;
  }
  static void SetUpTestSuite() {
    scratch = new vpc::testkit::TempDir;
    // Space goes down at time 0 and is not released, so a screen that took the held key at once
    // would end too early.
    ASSERT_TRUE(scratch->write("input.txt", std::string_view("at 0 down Space\n")));
    const std::string script = scratch->file("input.txt");
    setenv("VPC_HEADLESS", "1", 1);
    setenv("VPC_INPUT", script.c_str(), 1);
    vpc::init("level-end-test");
    gfx_set_mode(20);
    gfx_set_page_size(kSurfaceWidth, kSurfaceHeight);
    kbd_install(1);
  }
  // Sets up two pages of 240 rows, with the lower one, 240 to 479, on display. The test also calls
  // this by hand before each case, because showLevelEnd changes the score, counters and clock.
  void SetUp() override {
    view.pageColumn = 0;
    view.pageRow = 20;
    view.fineX = 16;
    view.fineY = 8;
    view.displayedTop = 240;
    view.displayedBottom = 479;
    view.drawingTop = 0;
    view.drawingBottom = 239;
    play.score = 1000;
    play.bulletsFired = 9;
    play.bulletsMissed = 4;
    play.waveClock = kLevelEndClock[0];
    play.levelCompleted = false;
    play.playState = 0;
  }
  static uint8_t pixel(int x, int y) { return vpc::pixels()[y * vpc::mem_width() + x]; }
};

TEST_F(LevelEndScreen, EachLevelWaitsAddsItsBonusOnceAndSettles) {
  struct Case {
    int level;
    uint32_t ticks;  // the waits before and after Space
    bool last;
    uint8_t colour;
  };
  const Case cases[] = {{0, 30, false, 255},
                        {1, 30, false, 5},
                        {2, 30, false, 255},
                        {3, 20, false, 255},
                        {4, 10, true, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    play.levelIndex = static_cast<int16_t>(c.level);
    const uint32_t before = clock_ticks();
    showLevelEnd();
    const uint32_t took = clock_ticks() - before;
    // The lower bound proves that the waits took place despite the held key; two ticks more are
    // allowed for the run itself.
    EXPECT_GE(took, c.ticks);
    EXPECT_LE(took, c.ticks + 2);
    EXPECT_EQ(play.score, 1000 + levelBonusFor(c.level));
    EXPECT_EQ(play.levelBonus, levelBonusFor(c.level));
    EXPECT_EQ(play.waveClock, 0);
    EXPECT_EQ(play.bulletsFired, 0);
    EXPECT_EQ(play.bulletsMissed, 0);
    // Only the last level leaves levelCompleted false and sets playState to 2 instead.
    EXPECT_EQ(play.levelCompleted, !c.last);
    EXPECT_EQ(play.playState, c.last ? 2 : 0);
    // The title's "L" on the displayed page: its bottom row lit across five
    // pixels, its stem alone above, in the level's colour.
    const int x = view.fineX + 110, y = view.displayedTop + view.fineY + 10;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel(x + i, y), c.colour) << i;
    EXPECT_EQ(pixel(x, y - 4), c.colour);
    EXPECT_EQ(pixel(x + 1, y - 1), 0);
    // Nothing went to the drawing page.
    EXPECT_EQ(pixel(x, y - 240), 0);
  }
}

}  // namespace
