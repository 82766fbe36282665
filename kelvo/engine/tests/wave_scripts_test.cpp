#include "engine/wave_scripts.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <tuple>
#include <vector>

#include "engine/enemies.h"
#include "rules_fixture.h"

using namespace kelvo;

namespace {

// Every level's script is in clock order and done before its level ends; the
// end is the first clock value at which levelEndReached holds.
TEST(WaveScripts, EachLevelsScriptRunsInClockOrderAndEndsBeforeTheLevel) {
  for (int level = 0; level < kScriptedLevels; ++level) {
    SCOPED_TRACE(level);
    auto script = levelScript(level);
    ASSERT_FALSE(script.empty());
    for (size_t i = 1; i < script.size(); ++i) EXPECT_LE(script[i - 1].clock, script[i].clock);
    int end = 0;
    while (end < INT16_MAX && !levelEndReached(level, static_cast<int16_t>(end))) ++end;
    EXPECT_LT(script.back().clock, end);
  }
  EXPECT_TRUE(levelScript(5).empty());
  EXPECT_TRUE(levelScript(-1).empty());
}

// Side entries must name exactly the side-entry kinds of the level's group,
// and every kind must exist in that group.
TEST(WaveScripts, EntriesNameKindsOfTheLevelsGroup) {
  const std::set<int> sideKinds[] = {{11, 12}, {11, 12}, {11, 12}, {2, 3}, {3, 4}};
  for (int level = 0; level < kScriptedLevels; ++level) {
    SCOPED_TRACE(level);
    int banners = 0;
    for (const WaveAction& a : levelScript(level)) {
      switch (a.op) {
        case WaveOp::enemy:
          EXPECT_LT(a.kind, enemyKindCount(level));
          EXPECT_FALSE(sideKinds[level].count(a.kind)) << "clock " << a.clock;
          break;
        case WaveOp::sideEnemy:
          EXPECT_TRUE(sideKinds[level].count(a.kind)) << "clock " << a.clock;
          break;
        case WaveOp::bonus:
          EXPECT_LE(a.kind, 2);
          break;
        case WaveOp::bannerLeaves:
          EXPECT_EQ(a.clock, 210);
          ++banners;
          break;
      }
    }
    EXPECT_EQ(banners, 1);
  }
}

TEST(WaveScripts, BonusObjectsAppearWhereTheLevelsPlaceThem) {
  using B = std::tuple<int, int, int, int>;  // level, clock, type, x
  const std::vector<B> expected = {{0, 1265, 0, 30},  {1, 413, 1, 130},  {1, 1800, 2, 230},
                                   {2, 1125, 2, 90},  {2, 3900, 1, 130}, {4, 2020, 0, 30},
                                   {4, 3340, 1, 130}, {4, 4600, 2, 270}};
  std::vector<B> found;
  for (int level = 0; level < kScriptedLevels; ++level)
    for (const WaveAction& a : levelScript(level))
      if (a.op == WaveOp::bonus) found.emplace_back(level, a.clock, a.kind, a.arg);
  EXPECT_EQ(found, expected);
}

TEST(WaveScripts, LevelEndClocks) {
  struct Case {
    int level;
    int clock;
    bool ends;
  };
  const auto end = [](int level, int offset) { return kLevelEndClock[level] + offset; };
  const Case cases[] = {
      {0, end(0, -1), false}, {0, end(0, 0), true},    {0, end(0, 1), false},
      {1, end(1, 0), true},   {1, end(0, 0), false},   {2, end(2, 0), true},
      {3, end(3, 0), true},   {3, end(3, 1), false},   {4, end(4, 0), false},
      {4, end(4, 1), true},   {4, end(4, 1600), true}, {5, end(4, 1), false},
      {5, end(0, 0), false},  {-1, end(0, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levelEndReached(c.level, static_cast<int16_t>(c.clock)), c.ends)
        << "level " << c.level << " clock " << c.clock;
  }
}

class WavePerform : public PlayTest {};

// Running a level's wave clock from its start to its end brings every
// scheduled enemy and bonus object to life: no entry names a kind its level's
// group lacks, and none waits past the level's end.
TEST_F(WavePerform, EverythingScheduledAppearsWithinTheLevelsClock) {
  for (int level = 0; level < kScriptedLevels; ++level) {
    SCOPED_TRACE(level);
    play.levelIndex = static_cast<int16_t>(level);
    banner.think = thinkBanner;
    int scheduled = 0;
    for (const WaveAction& a : levelScript(level)) scheduled += a.op != WaveOp::bannerLeaves;
    int appeared = 0;
    for (int clock = 0; !levelEndReached(level, static_cast<int16_t>(clock)); ++clock) {
      performWaveActions(level, static_cast<int16_t>(clock));
      appeared += static_cast<int>(listed().size());
      clearLevelActors();
      actors.actorHead = actors.actorTail = nullptr;
      actors.enemyCount = actors.bonusCount = 0;
    }
    EXPECT_EQ(appeared, scheduled);
    EXPECT_EQ(banner.think, thinkBannerAway) << "the banner leaves within the level";
  }
}

TEST_F(WavePerform, BannerLeavesAndEnemySpawnOnOneClock) {
  banner.think = thinkBanner;
  performWaveActions(0, 210);
  EXPECT_EQ(banner.think, thinkBannerAway);
  auto spawned = listed();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0]->x, 26);
  EXPECT_EQ(spawned[0]->y, kPageTop - 40);
  EXPECT_EQ(spawned[0]->sprite, images.enemyImages[5]);  // group A kind 4
  EXPECT_EQ(actors.enemyCount, 1);
}

TEST_F(WavePerform, ActionsOfOneClockRunInListedOrder) {
  performWaveActions(0, 1075);
  auto spawned = listed();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0]->x, 250);
  EXPECT_EQ(spawned[1]->x, 150);

  clearLevelActors();
  actors.actorHead = actors.actorTail = nullptr;
  actors.enemyCount = 0;
  performWaveActions(0, 1265);
  spawned = listed();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0]->sprite, images.bannerImages[5]);  // the closed bonus object first
  EXPECT_EQ(spawned[1]->x, 270);
  EXPECT_EQ(actors.bonusCount, 1);
}

TEST_F(WavePerform, ClockValuesWithoutEntriesAndUnscriptedLevelsSpawnNothing) {
  performWaveActions(0, 211);
  performWaveActions(0, 0);
  performWaveActions(5, 210);
  EXPECT_TRUE(listed().empty());
}

TEST_F(WavePerform, SideEntriesTakeTheirPlaceFromTheKind) {
  performWaveActions(0, 300);  // group A kind 11: from the right at the page top
  play.levelIndex = 3;
  performWaveActions(3, 900);  // group B kind 3: from the left at three y shifts
  auto spawned = listed();
  ASSERT_EQ(spawned.size(), 4u);
  EXPECT_EQ(spawned[0]->x, 350);
  EXPECT_EQ(spawned[0]->y, kPageTop);
  const int shifts[] = {0, 50, 150};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(spawned[i + 1]->x, -40);
    EXPECT_EQ(spawned[i + 1]->y, kPageTop + shifts[i]);
  }
}

}  // namespace
