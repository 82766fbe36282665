/*
 * Runs enemies and their bullets one think call at a time and checks how they move, fire, collide
 * and die. A test spawns an actor, places it or the ship where a rule applies, makes a counted
 * number of calls and reads the actor, the play state and the list. One call stands for one tick,
 * so a rhythm is tested by counting up to the last idle call and then making one more. Actors and
 * play state are global, so loops that need an empty list for their next case reset the list and
 * counts themselves.
 */
#include "engine/enemies.h"

#include <gtest/gtest.h>

#include "engine/explosions.h"
#include "rules_fixture.h"

using namespace kelvo;

namespace {

class Enemies : public PlayTest {
 protected:
  // A kind has meaning only together with its level: kind 1 scores 15 at level 0 but 115 at level
  // 4. The result is the tail of the list, so it is the new enemy only if the spawn was accepted.
  Actor* spawn(int level, int kind, int16_t x = 150, int16_t shift = 0) {
    play.levelIndex = static_cast<int16_t>(level);
    spawnEnemy(x, shift, kind);
    return actors.actorTail;
  }
  // Bullets in the list, in order.
  std::vector<Actor*> bullets() {
    std::vector<Actor*> v;
    // The think routine identifies a bullet, so one already switched to dieBullet is no longer
    // counted.
    for (Actor* a : listed())
      if (a->think == bulletThink) v.push_back(a);
    return v;
  }
};

// The row {0, 5, 10, 0, 1, 1, 25} reads: still for ten calls, then one pixel down on the eleventh.
// Checking both sides of that edge catches a move that comes too early as well as one that comes
// too late.
struct Motion {
  int level, kind;
  int every;       // moves once more than this many frames have passed
  int16_t dx, dy;  // the step then taken (ship at x 300, to the right)
  int16_t hits, score;
};

// clang-format off
constexpr Motion kMotions[] = {
    {0, 0, 3, 0, 1, 1, 15},   {0, 1, 2, 0, 2, 1, 15},   {0, 2, 4, 0, 1, 1, 25},
    {0, 3, 2, 1, 1, 1, 40},   {0, 4, 2, 0, 1, 1, 40},   {0, 5, 10, 0, 1, 1, 25},
    {0, 6, 2, 1, 1, 1, 40},   {0, 7, 2, 2, 0, 1, 40},   {0, 9, 2, 0, 2, 1, 15},
    {0, 10, 2, 0, 2, 1, 15},  {0, 11, 2, -1, 0, 1, 25}, {0, 12, 2, 1, 0, 1, 25},
    {0, 13, 4, 0, 1, 3, 125},
    {3, 1, 2, 0, 1, 1, 15},   {3, 2, 2, -3, 0, 1, 40},  {3, 3, 2, 3, 0, 1, 40},
    {3, 4, 2, 0, 2, 2, 40},   {3, 5, 2, 0, 2, 2, 20},   {3, 6, 2, 1, 1, 2, 80},
    {3, 7, 2, 0, 1, 1, 80},
    {4, 0, 2, 0, 2, 1, 20},   {4, 1, 3, 0, 1, 1, 115},  {4, 2, 3, 2, 1, 3, 110},
    {4, 3, 2, -3, 0, 1, 40},  {4, 4, 2, 3, 0, 1, 40},   {4, 6, 4, 0, 1, 3, 150},
    {4, 7, 2, 1, 1, 1, 80},   {4, 8, 2, 0, 1, 2, 105},
};
// clang-format on

TEST_F(Enemies, EachKindMovesAtItsRhythmAndCarriesItsHitsAndScore) {
  for (const Motion& m : kMotions) {
    SCOPED_TRACE(testing::Message() << "level " << m.level << " kind " << m.kind);
    Actor* a = spawn(m.level, m.kind);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->hitPoints, m.hits);
    EXPECT_EQ(a->scoreValue, m.score);
    int16_t x = a->x, y = a->y;
    think(a, m.every);
    EXPECT_EQ(a->x, x);
    EXPECT_EQ(a->y, y);
    think(a);
    EXPECT_EQ(a->x - x, m.dx);
    EXPECT_EQ(a->y - y, m.dy);
    clearLevelActors();
    // The next spawn must start an empty list with empty counts, or leftovers of this row would
    // reach the next one.
    actors.actorHead = actors.actorTail = nullptr;
    actors.enemyCount = actors.liveBullets = 0;
  }
}

TEST_F(Enemies, StationaryKindNeverMoves) {
  Actor* a = spawn(0, 8);
  int16_t x = a->x, y = a->y;
  think(a, 150);
  EXPECT_EQ(a->x, x);
  EXPECT_EQ(a->y, y);
}

// With an interval of 60 the first 60 calls are silent and call 61 fires.
struct Firing {
  int level, kind;
  int every;
  int16_t dx;      // of the bullet
  bool imageZero;  // bullet image 0, else 1
};

// clang-format off
constexpr Firing kFirings[] = {
    {0, 2, 150, 0, true},  {0, 4, 150, 0, false}, {0, 5, 120, 0, true},
    {0, 6, 60, 0, true},   {0, 7, 90, 0, false},  {0, 8, 200, 0, false},
    {0, 11, 150, 0, false}, {0, 12, 150, 0, false}, {0, 13, 150, 3, false},
    {4, 1, 70, 0, true},   {4, 6, 150, 3, false}, {4, 7, 60, 0, true},
    {4, 8, 150, 0, false},
};
// clang-format on

TEST_F(Enemies, EachFiringKindFiresAtItsRhythmBelowItself) {
  for (const Firing& f : kFirings) {
    SCOPED_TRACE(testing::Message() << "level " << f.level << " kind " << f.kind);
    Actor* a = spawn(f.level, f.kind);
    think(a, f.every);
    EXPECT_TRUE(bullets().empty());
    think(a);
    auto b = bullets();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->x, a->x + 9);
    EXPECT_EQ(b[0]->y, a->y + 3);
    EXPECT_EQ(b[0]->dx, f.dx);
    EXPECT_EQ(b[0]->dy, 3);
    EXPECT_EQ(b[0]->sprite, images.bulletImages[f.imageZero ? 0 : 1]);
    EXPECT_EQ(actors.liveBullets, 1);
    // A shot restarts the count, so an interval of 60 makes the second shot due by call 122, which
    // is twice 61.
    think(a, f.every + 1);
    EXPECT_EQ(bullets().size(), 2u) << "fires again after the same interval";
    clearLevelActors();
    actors.actorHead = actors.actorTail = nullptr;
    actors.enemyCount = actors.liveBullets = 0;
  }
}

TEST_F(Enemies, NonFiringKindsNeverFire) {
  const int kinds[][2] = {{0, 0}, {0, 1}, {0, 3}, {0, 9}, {3, 1}, {3, 4}, {3, 6}, {4, 0}, {4, 2}};
  for (auto [level, kind] : kinds) {
    Actor* a = spawn(level, kind);
    // 250 calls outlast the longest interval in kFirings, which is 200.
    think(a, 250);
    EXPECT_TRUE(bullets().empty()) << "level " << level << " kind " << kind;
  }
}

TEST_F(Enemies, AimedFireGoesTowardTheShip) {
  struct Case {
    int16_t shipX;
    int bullets;
    int16_t dx;
  };
  // The enemy stands at x 150. The ship's side decides the sign of dx while its size stays 3, and
  // a ship at exactly 150 draws no shot at all.
  for (Case c : {Case{100, 1, -3}, Case{200, 1, 3}, Case{150, 0, 0}}) {
    ship.x = c.shipX;
    Actor* a = spawn(0, 13);
    think(a, 151);
    auto b = bullets();
    ASSERT_EQ(static_cast<int>(b.size()), c.bullets) << "ship at " << c.shipX;
    if (c.bullets) {
      EXPECT_EQ(b[0]->dx, c.dx);
    }
    clearLevelActors();
    actors.actorHead = actors.actorTail = nullptr;
    actors.enemyCount = actors.liveBullets = 0;
  }
}

TEST_F(Enemies, BulletLimitKeepsRhythmButCreatesNothing) {
  Actor* a = spawn(0, 8);
  actors.liveBullets = kMaxBullets;
  // Call 201 is due to fire but meets the full count. Had the refusal kept the accumulator, a
  // bullet would appear on the first call after a slot is freed; instead another 200 calls stay
  // silent and the one after them fires.
  think(a, 201);
  EXPECT_TRUE(bullets().empty());
  actors.liveBullets = kMaxBullets - 1;
  think(a, 200);
  EXPECT_TRUE(bullets().empty()) << "the refused shot still reset the accumulator";
  think(a);
  EXPECT_EQ(bullets().size(), 1u);
  EXPECT_EQ(actors.liveBullets, kMaxBullets);
}

// Dying takes two calls. The first puts an explosion at the enemy's position and switches its
// think routine to dieScored; the second adds the score and takes the enemy out. The points are
// copied beforehand so that the enemy need not be read after its removal.
TEST_F(Enemies, DestroyedEnemyExplodesThenScores) {
  struct Case {
    int level, kind;
    bool typeA;
  };
  for (Case c : {Case{0, 1, false}, Case{0, 13, true}, Case{4, 6, true}, Case{3, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " kind " << c.kind);
    play.score = 0;
    Actor* a = spawn(c.level, c.kind);
    int points = a->scoreValue;
    a->hitPoints = 0;
    think(a);
    EXPECT_EQ(a->think, dieScored);
    Actor* boom = actors.actorTail;
    // Without an explosion the tail would still be the enemy itself, and the checks below would
    // examine the wrong actor.
    ASSERT_NE(boom, a);
    EXPECT_EQ(boom->sprite, c.typeA ? images.explosionAImages[0] : images.explosionBImages[0]);
    EXPECT_EQ(boom->x, a->x);
    EXPECT_EQ(boom->y, a->y);
    EXPECT_EQ(play.score, 0);
    think(a);
    EXPECT_EQ(play.score, points);
    EXPECT_EQ(actors.enemyCount, 1);  // only the explosion is left in the table
    EXPECT_EQ(actors.enemyTable[0], boom);
    clearLevelActors();
    actors.actorHead = actors.actorTail = nullptr;
    actors.enemyCount = 0;
  }
}

TEST_F(Enemies, HitPointsBelowZeroStillDestroy) {
  Actor* a = spawn(0, 1);
  a->hitPoints = -1;  // a ram and a shot in one frame
  think(a);
  EXPECT_EQ(a->think, dieScored);
}

// Three calls are traced here: the ram zeroes the hit points, the next call finds them at zero and
// explodes the enemy, and the third pays its 15 points.
TEST_F(Enemies, RammingCostsALifeAndTheEnemyDiesNextFrame) {
  Actor* a = spawn(0, 1);
  ship.x = a->x;
  ship.y = a->y;
  think(a);
  EXPECT_EQ(play.lives, 4);
  EXPECT_TRUE(play.invulnerable);
  EXPECT_EQ(ship.x, 132);
  EXPECT_EQ(ship.y, kPageTop + 200);
  EXPECT_EQ(a->hitPoints, 0);
  auto spawned = listed();
  ASSERT_EQ(spawned.size(), 3u);  // the enemy, its explosion, the ship's
  EXPECT_EQ(spawned[1]->x, a->x);
  // The ship's explosion lies at the place of the ram, not at x 132 where the ship restarts, so it
  // must use the position from before the ship is moved.
  EXPECT_EQ(spawned[2]->x, a->x);
  think(a);  // destroyed: a second explosion, then the score
  EXPECT_EQ(listed().size(), 4u);
  think(a);
  EXPECT_EQ(play.score, 15);
}

TEST_F(Enemies, ShipContactByKind) {
  struct Case {
    int level, kind;
    bool rams;
  };
  const Case cases[] = {{0, 0, true},  {0, 2, false}, {0, 5, false}, {0, 8, false},
                        {0, 13, true}, {3, 7, true},  {4, 5, true}};
  for (const Case& c : cases) {
    for (bool shielded : {false, true}) {
      // A ram changes the lives, the shield and the ship's position, so these are set again before
      // each contact.
      play.lives = 5;
      play.invulnerable = shielded;
      Actor* a = spawn(c.level, c.kind);
      ship.x = a->x;
      ship.y = a->y;
      int hits = a->hitPoints;
      think(a);
      bool rammed = c.rams && !shielded;
      EXPECT_EQ(play.lives, rammed ? 4 : 5) << "level " << c.level << " kind " << c.kind;
      EXPECT_EQ(a->hitPoints, rammed ? 0 : hits);
      clearLevelActors();
      actors.actorHead = actors.actorTail = nullptr;
      actors.enemyCount = 0;
    }
  }
}

TEST_F(Enemies, LeavingTheBottomOrTheSides) {
  struct Case {
    int level, kind;
    int16_t x, yBelowPageTop;
    bool leaves;
  };
  // The bottom edge lets 270 stay and removes 271 for the kinds tested. The side edges, where -40
  // stays and -41 leaves, hold for kinds 2 and 3 of level 3 and 3 and 4 of level 4; kinds 11 and
  // 12 of level 0 may pass them and leave by the bottom.
  const Case cases[] = {
      {0, 1, 150, 270, false}, {0, 1, 150, 271, true},  {3, 2, -41, 50, true},
      {3, 2, -40, 50, false},  {3, 3, 351, 50, true},   {4, 3, -41, 50, true},
      {4, 4, 351, 50, true},   {0, 11, -41, 50, false}, {0, 12, 351, 50, false},
      {0, 12, 351, 271, true},
  };
  for (const Case& c : cases) {
    Actor* a = spawn(c.level, c.kind);
    a->x = c.x;
    a->y = static_cast<int16_t>(kPageTop + c.yBelowPageTop);
    a->dx = a->dy = 0;
    think(a);
    EXPECT_EQ(a->think == dieUnscored, c.leaves)
        << "level " << c.level << " kind " << c.kind << " at " << c.x << "," << c.yBelowPageTop;
    think(a);
    EXPECT_EQ(play.score, 0);
    clearLevelActors();
    actors.actorHead = actors.actorTail = nullptr;
    actors.enemyCount = 0;
  }
}

// Writing y before each call takes the enemy straight to a band edge. It gets its sideways speed
// at 51 below the view top, loses it at 191 and turns upward; being put back above the band does
// not restart the descent.
TEST_F(Enemies, SweepersSwerveInTheWindowAndThenClimbAway) {
  for (auto [kind, dx] : {std::pair{9, 2}, std::pair{10, -2}}) {
    Actor* a = spawn(0, kind);
    a->y = kViewTop + 50;
    think(a);
    EXPECT_EQ(a->dx, 0) << "not yet inside the band";
    a->y = kViewTop + 51;
    think(a);
    EXPECT_EQ(a->dx, dx);
    a->y = kViewTop + 191;
    think(a);
    EXPECT_EQ(a->dx, 0);
    EXPECT_EQ(a->dy, -3);
    a->y = kViewTop + 10;
    think(a);
    EXPECT_EQ(a->dy, -3) << "climbs for good";
  }
}

TEST_F(Enemies, SweeperAnimationCyclesTwoAndThree) {
  Actor* a = spawn(0, 9);
  a->y = kViewTop + 10;
  const int16_t frames[] = {1, 2, 3, 2, 3};
  for (int16_t f : frames) {
    // The height is restored so that the swerve cannot interfere: 41 calls make at most 14 steps
    // of 2 pixels, from 10 to 38, still short of the band at 51.
    a->y = kViewTop + 10;
    think(a, 41);
    EXPECT_EQ(a->frame, f);
    EXPECT_EQ(a->sprite, images.secondEnemyImages[f]);
  }
}

TEST_F(Enemies, FirstKindTogglesItsImage) {
  Actor* a = spawn(0, 0);
  think(a, 19);
  EXPECT_EQ(a->sprite, images.enemyImages[0]);
  think(a);
  EXPECT_EQ(a->sprite, images.enemyImages[1]);
  think(a, 20);
  EXPECT_EQ(a->sprite, images.enemyImages[0]);
}

// The first step falls on the third call, so the enemy is still at x 150 when the ship is set to
// 100 and then to 147, giving distances of 50 and 3.
TEST_F(Enemies, HomingFollowsTheShipAndDivesBelowIt) {
  Actor* a = spawn(0, 3);
  ship.x = 100;
  think(a);
  EXPECT_EQ(a->dx, -1);
  ship.x = 147;  // inside +-5: dx kept, and inside +-4: dive
  think(a);
  EXPECT_EQ(a->dx, -1);
  EXPECT_EQ(a->dy, 3);
  ship.x = 300;
  think(a);
  EXPECT_EQ(a->dy, 3) << "the dive lasts";

  Actor* b = spawn(0, 7);  // no dive
  ship.x = b->x;
  think(b, 3);
  EXPECT_EQ(b->dy, 0);
}

// One tick in the band puts 5 in timerA. At that rate it holds 255 after the 50 silent calls and
// 260 on the call that fires. Outside the band timerA is held at 0, so 100 further calls add no
// shot.
TEST_F(Enemies, HoverAndFireHoldsItsHeightInTheBand) {
  Actor* a = spawn(3, 7);
  a->y = kPageTop + 50;
  think(a);
  EXPECT_EQ(a->dy, 0);
  EXPECT_EQ(a->timerA, 5u);
  int16_t y = a->y;
  think(a, 50);
  EXPECT_EQ(a->y, y);
  EXPECT_TRUE(bullets().empty());
  think(a);
  EXPECT_EQ(bullets().size(), 1u);

  a->y = kPageTop + 120;  // below the band: descends without firing
  think(a);
  EXPECT_EQ(a->dy, 1);
  EXPECT_EQ(a->timerA, 0u);
  think(a, 100);
  EXPECT_EQ(bullets().size(), 1u);
  EXPECT_GT(a->y, kPageTop + 120);
}

// The seed must stay untouched on calls that take no step, or the numbers drawn later would depend
// on the frame count. Near an edge, at x 5 or 315, the direction is inward whatever was drawn.
TEST_F(Enemies, WanderDrawsOneNumberAStepAndStaysInside) {
  Actor* a = spawn(3, 0);
  uint16_t seed = play.randomSeed;
  think(a, 3);
  EXPECT_EQ(play.randomSeed, seed);
  think(a);
  EXPECT_NE(play.randomSeed, seed);
  Actor* b = spawn(3, 0, 5);
  think(b, 4);
  EXPECT_EQ(b->dx, 1) << "pushed back from the left edge";
  Actor* c = spawn(3, 0, 315);
  think(c, 4);
  EXPECT_EQ(c->dx, -1);
}

TEST_F(Enemies, BulletsMoveEveryOtherTickAndLeaveTheirBox) {
  Actor* a = spawn(0, 8);
  spawnBullet(a, 3);
  Actor* b = actors.actorTail;
  b->x = 100;
  b->y = kPageTop + 100;
  think(b);
  EXPECT_EQ(b->y, kPageTop + 100);
  think(b);
  EXPECT_EQ(b->y, kPageTop + 103);
  EXPECT_EQ(b->x, 97);
  // Leaving the box takes two calls: one switches to dieBullet, the next unlinks the bullet and
  // gives its place in liveBullets back.
  b->y = kPageTop + 216;
  think(b);
  EXPECT_EQ(b->think, dieBullet);
  think(b);
  EXPECT_EQ(actors.liveBullets, 0);
  EXPECT_FALSE(inList(b));
}

TEST_F(Enemies, BulletHitsOnlyAVulnerableShip) {
  Actor* a = spawn(0, 8);
  // The shielded pass comes first because lives are not restored between passes: they stay at 5,
  // then drop to 4.
  for (bool shielded : {true, false}) {
    play.invulnerable = shielded;
    spawnBullet(a, 0);
    Actor* b = actors.actorTail;
    b->x = ship.x + 5;
    b->y = ship.y - 5;
    think(b);
    EXPECT_EQ(b->think == dieBullet, !shielded);
    EXPECT_EQ(play.lives, shielded ? 5 : 4);
  }
}

TEST_F(Enemies, FullEnemyTableRefusesSpawns) {
  actors.enemyCount = kTableSize;
  spawnEnemy(100, 0, 1);
  EXPECT_TRUE(listed().empty());
  // The count returns to zero so that the refusals below can be due only to the level or the kind.
  actors.enemyCount = 0;
  play.levelIndex = 5;  // no group
  spawnEnemy(100, 0, 1);
  play.levelIndex = 0;
  spawnEnemy(100, 0, 14);  // no such kind
  EXPECT_TRUE(listed().empty());
}

}  // namespace
