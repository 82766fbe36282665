/*
 * Checks the linked list of actors, the enemy and bonus tables, the routines that end an actor,
 * and the pseudo-random generator. The list tests work on the global actors and play state, which
 * the fixture resets before a test and empties of actors after it. They append through one helper
 * and read the list back through another that compares both link directions. The generator's tests
 * do without the fixture and set the seed themselves, since each result depends on it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actor.h"

using namespace kelvo;

namespace {

class ActorList : public testing::Test {
 protected:
  void SetUp() override {
    // The links are dropped without removing anything, so clearLevelActors has to run before this
    // is called again.
    actors.actorHead = actors.actorTail = nullptr;
    actors.enemyCount = actors.bonusCount = actors.liveShots = actors.liveBullets = 0;
    play.score = 0;
  }
  void TearDown() override { clearLevelActors(); }

  Actor* spawn() {
    Actor* a = newActor();
    appendActor(a);
    return a;
  }

  // The list read forwards, checked against the backward links on the way.
  static std::vector<Actor*> walk() {
    std::vector<Actor*> out;
    Actor* prev = nullptr;
    for (Actor* a = actors.actorHead; a != nullptr; a = a->next) {
      EXPECT_EQ(a->prev, prev);
      out.push_back(a);
      prev = a;
    }
    // prev now holds the last actor, or null for an empty list, so the tail is checked in both
    // cases.
    EXPECT_EQ(actors.actorTail, prev);
    return out;
  }
};

TEST_F(ActorList, AppendAndRemoveKeepBothDirectionsLinked) {
  Actor* a = spawn();
  EXPECT_EQ(walk(), (std::vector<Actor*>{a}));
  Actor* b = spawn();
  Actor* c = spawn();
  Actor* d = spawn();
  EXPECT_EQ(walk(), (std::vector<Actor*>{a, b, c, d}));
  removeActor(b);  // middle
  EXPECT_EQ(walk(), (std::vector<Actor*>{a, c, d}));
  removeActor(a);  // head
  EXPECT_EQ(walk(), (std::vector<Actor*>{c, d}));
  removeActor(d);  // tail
  EXPECT_EQ(walk(), (std::vector<Actor*>{c}));
  removeActor(c);  // head and tail at once
  EXPECT_EQ(actors.actorHead, nullptr);
  EXPECT_EQ(actors.actorTail, nullptr);
}

TEST_F(ActorList, TablesKeepCreationOrderCloseGapsAndRefuseOverflow) {
  // One actor more than a table holds, so that the last add has to be refused.
  Actor* spawned[kTableSize + 1];
  for (Actor*& a : spawned) a = spawn();
  for (int i = 0; i < kTableSize; ++i) EXPECT_TRUE(addToEnemyTable(spawned[i]));
  EXPECT_FALSE(addToEnemyTable(spawned[kTableSize]));
  EXPECT_EQ(actors.enemyCount, kTableSize);

  removeFromEnemyTable(spawned[0]);
  removeFromEnemyTable(spawned[17]);
  removeFromEnemyTable(spawned[kTableSize - 1]);
  removeFromEnemyTable(spawned[kTableSize]);  // not in the table: nothing changes
  ASSERT_EQ(actors.enemyCount, kTableSize - 3);
  int k = 0;
  for (int i = 1; i < kTableSize - 1; ++i) {
    // Entry 17 was removed, so entry 16 sits in slot 15 and entry 18 in slot 16.
    if (i == 17) continue;
    EXPECT_EQ(actors.enemyTable[k], spawned[i]) << "slot " << k;
    ++k;
  }
  for (int i = actors.enemyCount; i < kTableSize; ++i) EXPECT_EQ(actors.enemyTable[i], nullptr);

  // The bonus table is its own.
  EXPECT_TRUE(addToBonusTable(spawned[3]));
  EXPECT_EQ(actors.bonusCount, 1);
  removeFromBonusTable(spawned[3]);
  EXPECT_EQ(actors.bonusCount, 0);
  EXPECT_EQ(actors.bonusTable[0], nullptr);
}

TEST_F(ActorList, RemovalRoutinesSettleTablesCountersAndScore) {
  struct Case {
    const char* name;
    ThinkRoutine routine;
    int scoreAfter, enemiesAfter, bonusesAfter, shotsAfter, bulletsAfter;
  };
  const Case cases[] = {
      {"dieScored", dieScored, -5, 0, 1, 2, 2},  // negative values are sign-extended
      {"dieUnscored", dieUnscored, 0, 0, 1, 2, 2}, {"dieBonus", dieBonus, 0, 1, 0, 2, 2},
      {"dieShot", dieShot, 0, 1, 1, 1, 2},         {"dieBullet", dieBullet, 0, 1, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Actor* a = spawn();
    Actor* other = spawn();
    a->scoreValue = -5;
    addToEnemyTable(a);
    // The actor sits in both tables at once, so the counts show which one a routine takes it out
    // of: dieUnscored leaves 0 enemies and 1 bonus.
    addToBonusTable(a);
    actors.liveShots = actors.liveBullets = 2;
    a->think = c.routine;
    a->think(a);
    EXPECT_EQ(play.score, c.scoreAfter);
    EXPECT_EQ(actors.enemyCount, c.enemiesAfter);
    EXPECT_EQ(actors.bonusCount, c.bonusesAfter);
    EXPECT_EQ(actors.liveShots, c.shotsAfter);
    EXPECT_EQ(actors.liveBullets, c.bulletsAfter);
    EXPECT_EQ(walk(), (std::vector<Actor*>{other}));
    // A table the routine did not touch still points at the removed actor, so the counts are
    // zeroed before the clean-up.
    actors.enemyCount = actors.bonusCount = 0;
    clearLevelActors();
  }
}

TEST_F(ActorList, ClearLevelActorsEmptiesTheListButNotTheCounters) {
  for (int i = 0; i < 5; ++i) spawn();
  actors.liveShots = 3;
  clearLevelActors();
  EXPECT_EQ(actors.actorHead, nullptr);
  EXPECT_EQ(actors.actorTail, nullptr);
  EXPECT_EQ(actors.liveShots, 3);
}

TEST(RandomRange, FollowsTheShiftXorSequence) {
  // Worked by hand: t = (s >> 7) ^ s; s = (t ^ (t << 8)) & 0x7FFF.
  play.randomSeed = 1;
  // From 1: t = 0 ^ 1 = 1, s = 1 ^ 256 = 257. From 257: t = 2 ^ 257 = 259, and 259 ^ 66304 =
  // 66051, cut to fifteen bits, is 515.
  const int raw[] = {257, 515};
  for (int expected : raw) {
    // This range has 32768 values, so the modulo leaves a fifteen-bit seed unchanged.
    EXPECT_EQ(randomRange(0, 32767), expected);
    EXPECT_EQ(play.randomSeed, expected);
  }
  // The result is low + seed mod the range's size.
  play.randomSeed = 1;
  EXPECT_EQ(randomRange(0, 100), 257 % 101);
  EXPECT_EQ(randomRange(10, 11), 10 + 515 % 2);
}

TEST(RandomRange, StaysInRangeAndFifteenBits) {
  play.randomSeed = 0x1234;
  for (int i = 0; i < 5000; ++i) {
    const int r = randomRange(-3, 3);
    ASSERT_GE(r, -3);
    ASSERT_LE(r, 3);
    ASSERT_LE(play.randomSeed, 0x7FFF);
  }
}

}  // namespace
