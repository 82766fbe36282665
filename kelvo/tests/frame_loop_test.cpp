#include <gtest/gtest.h>
#include <vpc/clock.h>

#include "engine/actor.h"
#include "engine/ship.h"
#include "engine/tile_map.h"
#include "front/text.h"
#include "play_fixture.h"

using namespace kelvo;

using namespace play_fixture;

namespace {

class ActorDrawing : public testing::Test {
 protected:
  void SetUp() override {
    setUpPlay(22, 100);
    placeView(0, 0);
    std::memset(view.dirtyGrid, 0, sizeof view.dirtyGrid);
    actors.playerShip = &ship;
    play.invulnerable = false;
    play.blinkCount = 0;
    play.blinkTicks = 0;
    playClock.elapsedTicks = 1;
  }
  void TearDown() override { actors.playerShip = nullptr; }

  std::vector<std::pair<int, int>> marked() const {
    std::vector<std::pair<int, int>> out;
    for (int c = 0; c < kPageColumns; ++c) {
      for (int r = 0; r < kPageRows; ++r) {
        if (view.dirtyGrid[view.drawingGrid][c * kPageRows + r]) out.push_back({c, r});
      }
    }
    return out;
  }

  Actor ship{};
};

TEST_F(ActorDrawing, MarksTheTilesUnderTheSpriteAndDrawsItOnTheDrawingPage) {
  SolidSprite s(10, 10, 255);  // a colour no tile uses
  struct Case {
    int x, y;
    std::vector<std::pair<int, int>> tiles;
  };
  const Case cases[] = {
      {20, 40, {{1, 1}, {1, 2}}},
      {16, 31, {{1, 1}}},  // right edge + width still counts as the next column
      {12, 48, {{0, 2}, {0, 3}, {1, 2}, {1, 3}}},
      {-8, 20, {{0, 0}, {0, 1}}},  // partly left of the page: clamped
      {340, 235, {{21, 14}}},      // right and bottom edge of the page
      {28 * 16, 40, {}},           // left column beyond 21: not drawn
      {-40, 40, {}},               // right column below 0
      {20, 15 * 16 + 26, {}},      // top row beyond 14
      {20, -20, {}},               // bottom row below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    std::memset(view.dirtyGrid, 0, sizeof view.dirtyGrid);
    const auto displayed = page(view.displayedTop);
    const auto before = page(view.drawingTop);
    Actor a{};
    a.x = static_cast<int16_t>(c.x);
    a.y = static_cast<int16_t>(c.y);
    a.sprite = &s.sprite;
    drawActor(&a);
    EXPECT_EQ(marked(), c.tiles);
    EXPECT_EQ(page(view.displayedTop), displayed);
    if (c.tiles.empty()) {
      EXPECT_EQ(page(view.drawingTop), before);
    } else if (c.x >= 0 && c.x + 10 <= 352 && c.y - 9 >= 0 && c.y < 240) {
      // Lower-left corner at the actor's place; the row above the top stays.
      EXPECT_EQ(*at(c.x, view.drawingTop + c.y), 255);
      EXPECT_EQ(*at(c.x + 9, view.drawingTop + c.y - 9), 255);
      EXPECT_NE(*at(c.x + 10, view.drawingTop + c.y), 255);
      EXPECT_NE(*at(c.x, view.drawingTop + c.y - 10), 255);
    }
    placeView(0, 0);
  }
}

TEST_F(ActorDrawing, FollowsThePageOriginAndClipsToTheDrawingPage) {
  makeMap(30, 100);
  placeView(100, 700);  // page column 5, page row 42
  ASSERT_EQ(view.pageColumn, 5);
  std::memset(view.dirtyGrid, 0, sizeof view.dirtyGrid);
  SolidSprite s(4, 30, 99);
  Actor a{};
  a.sprite = &s.sprite;
  a.x = static_cast<int16_t>(5 * 16 + 3);
  a.y = static_cast<int16_t>(pageTop() + 10);  // 20 of its 30 rows lie above the page
  const auto displayed = page(view.displayedTop);
  drawActor(&a);
  EXPECT_EQ(*at(3, view.drawingTop + 10), 99);
  EXPECT_EQ(*at(3, view.drawingTop), 99);
  EXPECT_EQ(page(view.displayedTop), displayed) << "nothing spills onto the other page";
}

TEST_F(ActorDrawing, InvulnerableShipBlinksAsSilhouetteThenStops) {
  std::vector<uint8_t> pixels = {0, 5, 6, 0};  // 2 x 2, two transparent pixels
  Sprite s{pixels.data(), 2, 2, 0, 0, {}};
  ship.sprite = &s;
  ship.x = 40;
  ship.y = 40;
  play.invulnerable = true;
  playClock.elapsedTicks = 4;
  int silhouettes = 0, plain = 0, frames = 0;
  while (play.invulnerable && frames < 10000) {
    *at(40, view.drawingTop + 40) = 0;
    *at(41, view.drawingTop + 40) = 0;
    drawActor(&ship);
    ++frames;
    const uint8_t shown = *at(41, view.drawingTop + 40);
    if (shown == 255) {
      ++silhouettes;
    } else {
      EXPECT_EQ(shown, 5);
      ++plain;
    }
    EXPECT_EQ(*at(40, view.drawingTop + 40), 0) << "transparent pixels stay transparent";
  }
  // A step every 2 frames of 4 ticks (8 is above 5; the excess 3 is dropped), 180 steps.
  EXPECT_EQ(frames, 360);
  EXPECT_FALSE(play.invulnerable);
  EXPECT_EQ(play.blinkCount, 0);
  EXPECT_GT(silhouettes, 170);
  EXPECT_GT(plain, 170);
  drawActor(&ship);
  EXPECT_EQ(*at(41, view.drawingTop + 40), 5);
}

TEST(PlayClock, AFrameWithoutTicksCountsOne) {
  playClock.tickCount = 100;
  measureElapsedTicks();
  EXPECT_EQ(measureElapsedTicks(), 1u);
  playClock.tickCount = playClock.tickCount + 7;
  EXPECT_EQ(measureElapsedTicks(), 7u);
  playClock.tickCount = 0xFFFFFFFE;
  measureElapsedTicks();
  playClock.tickCount = 3;  // the 32-bit count wraps
  EXPECT_EQ(measureElapsedTicks(), 5u);
}

TEST(ScorePanel, RendersTheScoreCentredAndThenFollowsTheView) {
  setUpPlay(22, 100);
  placeView(0, 0);
  std::vector<uint8_t> buffer(6720, 0xAA);
  Sprite record{buffer.data(), 100, 42, 0, 0, {}};
  Actor panel{};
  panel.sprite = &record;
  panel.think = renderScorePanel;
  actors.scorePanel = &panel;
  play.score = 1;
  panel.think(&panel);
  EXPECT_EQ(record.width, 80);
  EXPECT_EQ(panel.think, followView);
  EXPECT_EQ(panel.x, viewLeft() + 35);
  EXPECT_EQ(panel.y, viewTop() + 37);
  // "1" centred between 5 and 100: x = 52 - 3 = 49; its bottom row 70h covers x 50..52.
  // The panel holds rows 744 up to 703, bottom row first, so row 720 is panel row 24.
  auto px = [&](int x, int y) { return buffer[(744 - y) * 80 + x]; };
  EXPECT_EQ(px(49, 720), 0);
  EXPECT_EQ(px(50, 720), 255);
  EXPECT_EQ(px(52, 720), 255);
  EXPECT_EQ(px(53, 720), 0);
  EXPECT_EQ(px(51, 716), 255);  // the top of the one
  EXPECT_EQ(px(0, 744), 0);     // below the page memory: transparent
  // A change of score asks for a new image once.
  requestPanelRender();
  EXPECT_EQ(panel.think, renderScorePanel);
  play.score = 12345;
  panel.think(&panel);
  int lit = 0;
  for (int x = 0; x < 80; ++x) lit += px(x, 720) == 255;
  EXPECT_GT(lit, 10);
  actors.scorePanel = nullptr;
}

TEST(LivesDigit, ShowsLivesUpToNine) {
  Sprite digits[9] = {};
  for (int i = 0; i < 9; ++i) images.livesDigitImages[i] = &digits[i];
  Actor a{};
  struct Case {
    int lives, frame;
  };
  a.frame = 4;
  const Case cases[] = {{0, 4}, {1, 0}, {5, 4}, {9, 8}, {10, 8}, {250, 8}};
  for (const Case& c : cases) {
    play.lives = static_cast<int16_t>(c.lives);
    thinkLivesDigit(&a);
    EXPECT_EQ(a.frame, c.frame) << c.lives;
    EXPECT_EQ(a.sprite, &digits[c.frame]) << c.lives;
    EXPECT_EQ(a.x, viewLeft() + 300);
    EXPECT_EQ(a.y, viewTop() + 13);
  }
  play.lives = 5;
}

}  // namespace

namespace {

TEST_F(ActorDrawing, BannerShowsItsLevelThenLeavesThePageUndrawnAndUnmarked) {
  SolidSprite banners[5] = {
      {60, 12, 201}, {60, 12, 202}, {60, 12, 203}, {60, 12, 204}, {60, 12, 205}};
  for (int i = 0; i < 5; ++i) images.bannerImages[i] = &banners[i].sprite;
  Actor banner{};
  for (int level = 0; level < 6; ++level) {
    play.levelIndex = static_cast<int16_t>(level);
    thinkBanner(&banner);
    EXPECT_EQ(banner.frame, level);
    EXPECT_EQ(banner.sprite, level < 5 ? &banners[level].sprite : nullptr) << level;
    EXPECT_EQ(banner.x, viewLeft() + 130);
    EXPECT_EQ(banner.y, viewTop() + 95);
  }
  play.levelIndex = 5;  // no image for a sixth level: nothing drawn
  const auto before = page(view.drawingTop);
  drawActor(&banner);
  EXPECT_EQ(page(view.drawingTop), before);
  EXPECT_TRUE(marked().empty());

  play.levelIndex = 0;
  thinkBanner(&banner);
  drawActor(&banner);
  EXPECT_FALSE(marked().empty());
  std::memset(view.dirtyGrid, 0, sizeof view.dirtyGrid);
  placeView(0, 0);
  const auto clean = page(view.drawingTop);
  thinkBannerAway(&banner);
  EXPECT_EQ(banner.x, viewLeft() + 450);
  drawActor(&banner);
  EXPECT_EQ(page(view.drawingTop), clean);
  EXPECT_TRUE(marked().empty());
}

}  // namespace

namespace {

// A level starts with both of the ship's timers at zero: one left over from
// the level before would bring the first wave step early.
TEST(LevelStart, ClearsBothShipTimers) {
  setUpPlay(22, 400);
  std::vector<uint8_t> buffer(6720, 0);
  Sprite panelImage{buffer.data(), 100, 42, 0, 0, {}};
  Actor ship{}, hudA{}, digit{}, hudB{}, banner{}, panel{};
  panel.sprite = &panelImage;
  panel.think = followView;
  actors = {};
  actors.playerShip = &ship;
  actors.hudImageA = &hudA;
  actors.livesDigit = &digit;
  actors.hudImageB = &hudB;
  actors.levelBanner = &banner;
  actors.scorePanel = &panel;
  for (uint32_t left : {2u, 3u, 1000u}) {
    SCOPED_TRACE(left);
    ship.timerA = ship.timerB = left;
    startLevel();
    EXPECT_EQ(ship.timerA, 0u);
    EXPECT_EQ(ship.timerB, 0u);
    playClock.elapsedTicks = 1;
    steerShip(&ship, ShipControls{});
    EXPECT_EQ(play.waveClock, 0) << "no wave step on the level's first tick";
  }
  actors = {};
}

TEST(PlayClock, RaisedRateCountsEightUserTicksPerBiosTick) {
  startPlatform();
  vpc::set_user_tick_handler(onUserTick);
  auto countOver = [](int biosTicks) {
    const uint32_t before = playClock.tickCount;
    wait_ticks(biosTicks);
    return playClock.tickCount - before;
  };
  struct Step {
    int rate;
    uint32_t low, high;  // user ticks counted over 20 BIOS ticks
  };
  // 2 while normal and 0 or 1 while raised change nothing.
  const Step steps[] = {{0, 19, 21}, {8, 159, 161}, {2, 159, 161}, {1, 19, 21},
                        {1, 19, 21}, {8, 159, 161}, {0, 19, 21}};
  for (const Step& s : steps) {
    setPlayClockRate(s.rate);
    const uint32_t n = countOver(20);
    EXPECT_GE(n, s.low) << "rate " << s.rate;
    EXPECT_LE(n, s.high) << "rate " << s.rate;
  }
  vpc::set_user_tick_handler(nullptr);
}

}  // namespace
