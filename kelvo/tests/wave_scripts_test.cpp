/*
 * Checks the enemy wave scripts of the levels, first as data and then by running them. The data
 * tests walk levelScript and compare counts, clock order, kinds and bonus places with tables kept
 * here, so a change to a script needs a matching change in them. The WavePerform tests call
 * performWaveActions with a level and a clock and inspect the actors that listed() returns. Levels
 * count from 0 throughout.
 */
#include "engine/wave_scripts.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "engine/enemies.h"
#include "rules_fixture.h"

using namespace kelvo;

namespace {

// Expected figures for one level. There are fewer clocks than actions where several actions share
// a clock: level 0 has 56 actions on 53 distinct clocks.
struct ScriptShape {
  int level;
  int actions;
  int clocks;
  int lastClock;
  int endClock;
};

constexpr ScriptShape kShapes[] = {
    {0, 56, 53, 2300, 2600},  {1, 99, 79, 3975, 4635},   {2, 96, 59, 4800, 5460},
    {3, 159, 98, 6225, 6900}, {4, 157, 131, 6700, 7400},
};

TEST(WaveScripts, EachLevelHasItsCountsInClockOrderAndEndsAfterItsLastEntry) {
  for (const ScriptShape& s : kShapes) {
    SCOPED_TRACE(s.level);
    auto script = levelScript(s.level);
    // Must stop the test on a mismatch, since script.back() below needs a script that is not
    // empty.
    ASSERT_EQ(static_cast<int>(script.size()), s.actions);
    std::set<int> clocks;
    for (size_t i = 0; i < script.size(); ++i) {
      clocks.insert(script[i].clock);
      if (i > 0) {
        // Equal neighbours are allowed because actions may share a clock; only a step backwards is
        // wrong.
        EXPECT_LE(script[i - 1].clock, script[i].clock);
      }
    }
    EXPECT_EQ(static_cast<int>(clocks.size()), s.clocks);
    EXPECT_EQ(script.back().clock, s.lastClock);
    EXPECT_LT(script.back().clock, s.endClock);
  }
  EXPECT_TRUE(levelScript(5).empty());
  EXPECT_TRUE(levelScript(-1).empty());
}

// Side entries must name exactly the side-entry kinds of the level's group,
// and every kind must exist in that group.
TEST(WaveScripts, EntriesNameKindsOfTheLevelsGroup) {
  // Indexed by level, so a further scripted level needs its own row here or the lookup runs past
  // the end.
  const std::set<int> sideKinds[] = {{11, 12}, {11, 12}, {11, 12}, {2, 3}, {3, 4}};
  for (int level = 0; level < kScriptedLevels; ++level) {
    SCOPED_TRACE(level);
    int banners = 0;
    for (const WaveAction& a : levelScript(level)) {
      switch (a.op) {
        case WaveOp::enemy:
          EXPECT_LT(a.kind, enemyKindCount(level));
          // A side kind sets its own place on entry, so it may not be listed as an ordinary enemy.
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
  // Compared as a sequence, so the entries must stay in level order and, within a level, in script
  // order. Level 3 has no bonus object.
  const std::vector<B> expected = {{0, 1265, 0, 30},  {1, 413, 1, 130},  {1, 1800, 2, 230},
                                   {2, 1125, 2, 90},  {2, 3900, 1, 130}, {4, 2020, 0, 30},
                                   {4, 3340, 1, 130}, {4, 4600, 2, 270}};
  std::vector<B> found;
  for (int level = 0; level < kScriptedLevels; ++level)
    for (const WaveAction& a : levelScript(level))
      if (a.op == WaveOp::bonus) found.emplace_back(level, a.clock, a.kind, a.arg);
  EXPECT_EQ(found, expected);
}

TEST(WaveScripts, LevelTwoSchedulesTwentySweepers) {
  int sweepers = 0;
  // Index 1 is the second level; kinds 9 and 10 both count as sweepers.
  for (const WaveAction& a : levelScript(1))
    if (a.op == WaveOp::enemy && (a.kind == 9 || a.kind == 10)) ++sweepers;
  EXPECT_EQ(sweepers, 20);
}

TEST(WaveScripts, LevelEndClocks) {
  struct Case {
    int level;
    int clock;
    bool ends;
  };
  // Levels 0 to 3 end on one exact clock value: level 0 ends at 2600 but not at 2601. Level 4
  // instead ends at any tested clock above 7400, so 7400 itself is too early. Levels without a
  // script do not end.
  const Case cases[] = {
      {0, 2599, false}, {0, 2600, true},  {0, 2601, false}, {1, 4635, true},   {1, 2600, false},
      {2, 5460, true},  {3, 6900, true},  {3, 6901, false}, {4, 7400, false},  {4, 7401, true},
      {4, 9000, true},  {5, 7401, false}, {5, 2600, false}, {-1, 2600, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levelEndReached(c.level, static_cast<int16_t>(c.clock)), c.ends)
        << "level " << c.level << " clock " << c.clock;
  }
}

class WavePerform : public PlayTest {};

TEST_F(WavePerform, BannerLeavesAndEnemySpawnOnOneClock) {
  // Starts from the ordinary think function so that the switch made by the action shows.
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
  // Both enemies come from clock 1075, and the list keeps spawn order, so x 250 before 150 proves
  // the order of the script entries.
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0]->x, 250);
  EXPECT_EQ(spawned[1]->x, 150);

  clearLevelActors();
  // Emptying the list and the count makes listed() return just what clock 1265 spawns.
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
  // Clock 211 is one past an entry, which shows that actions run on an exact match and are not
  // caught up later. Clock 210 does have entries in level 0, so the last call differs only by its
  // level.
  performWaveActions(0, 211);
  performWaveActions(0, 0);
  performWaveActions(5, 210);
  EXPECT_TRUE(listed().empty());
}

TEST_F(WavePerform, SideEntriesTakeTheirPlaceFromTheKind) {
  performWaveActions(0, 300);  // group A kind 11: from the right at the page top
  // Kept in step with the level passed to the next call.
  play.levelIndex = 3;
  performWaveActions(3, 900);  // group B kind 3: from the left at three y shifts
  auto spawned = listed();
  // One actor comes from the first call and three from the single kind 3 entry, which is why the
  // loop below reads from index 1.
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
