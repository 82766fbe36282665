/*
 * Calls steerShip with hand-made controls, one call per frame, and checks what that routine
 * drives: movement, firing, the wave clock and the upward drift. Progress is kept between calls in
 * the ship's timers, in controls.fireAccumulator and in the play state, so tests preset these or
 * count calls to reach the frame they want. The Shots tests then take a shot fired this way, place
 * it near a target or a page edge and run its own think routine.
 */
#include "engine/ship.h"

#include <gtest/gtest.h>

#include "engine/bonus.h"
#include "rules_fixture.h"

using namespace kelvo;

namespace {

class Ship : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ship.x = 150;
    ship.y = kViewTop + 100;
  }
  static ShipControls keys(bool right, bool left, bool down, bool up) {
    ShipControls c{};
    c.right = right;
    c.left = left;
    c.down = down;
    c.up = up;
    return c;
  }
  // Readings are raw. The stick acts when it is more than 50 from its rest position, so around a
  // rest of 128 the values 78 and 178 do nothing while 77 and 179 steer.
  static ShipControls stick(int x, int y, int buttons = 0) {
    ShipControls c{};
    c.joystick = true;
    c.joyX = x;
    c.joyY = y;
    c.joyButtons = buttons;
    return c;
  }
  static ShipControls fire() {
    ShipControls c{};
    c.alt = true;
    return c;
  }
  std::vector<Actor*> shots() {
    std::vector<Actor*> v;
    for (Actor* a : listed())
      if (a->think == shotThink) v.push_back(a);
    return v;
  }
};

TEST_F(Ship, MovesInsideTheWindow) {
  struct Case {
    const char* what;
    int16_t x, y;  // relative to viewLeft, viewTop
    ShipControls c;
    int16_t dx, dy;  // resulting move
  };
  // Limits stop a step from starting, not from overshooting: at 299 a step right still ends at
  // 302, and at 26 a step up ends at 24.
  const Case cases[] = {
      {"right", 100, 100, keys(true, false, false, false), 3, 0},
      {"left", 100, 100, keys(false, true, false, false), -3, 0},
      {"down", 100, 100, keys(false, false, true, false), 0, 3},
      {"up", 100, 100, keys(false, false, false, true), 0, -2},
      {"right at the limit", 300, 100, keys(true, false, false, false), 0, 0},
      {"right just inside reaches 302", 299, 100, keys(true, false, false, false), 3, 0},
      {"left at the limit", 0, 100, keys(false, true, false, false), 0, 0},
      {"down at the limit", 100, 200, keys(false, false, true, false), 0, 0},
      {"down just inside reaches 202", 100, 199, keys(false, false, true, false), 0, 3},
      {"up at the limit", 100, 25, keys(false, false, false, true), 0, 0},
      {"up just inside", 100, 26, keys(false, false, false, true), 0, -2},
      {"stick right", 100, 100, stick(179, 128), 3, 0},
      {"stick in the dead band", 100, 100, stick(178, 78), 0, 0},
      {"stick up-left", 100, 100, stick(77, 77), -3, -2},
      {"stick down", 100, 100, stick(128, 179), 0, 3},
  };
  for (const Case& c : cases) {
    ship.timerA = ship.timerB = 0;  // no drift step in this frame
    ship.x = static_cast<int16_t>(kViewLeft + c.x);
    ship.y = static_cast<int16_t>(kViewTop + c.y);
    steerShip(&ship, c.c);
    EXPECT_EQ(ship.x - kViewLeft - c.x, c.dx) << c.what;
    EXPECT_EQ(ship.y - kViewTop - c.y, c.dy) << c.what;
  }
}

TEST_F(Ship, StickAndKeysAddUpInOneFrame) {
  ShipControls c = stick(255, 128);
  c.right = true;
  ship.x = kViewLeft + 100;
  steerShip(&ship, c);
  EXPECT_EQ(ship.x, kViewLeft + 106);
  // Each limit test uses the position before its own step.
  ship.x = kViewLeft + 299;
  steerShip(&ship, c);
  // The first of the two steps goes from 299 to 302 and the second is then refused, so the result
  // is not 305.
  EXPECT_EQ(ship.x, kViewLeft + 302);
}

TEST_F(Ship, RestPositionCentresTheDeadBand) {
  controls.joyRestX = 60;
  // 111 is 51 from a rest of 60 and so steers right; measured from 128 it would lie in the dead
  // band.
  steerShip(&ship, stick(111, 128));
  EXPECT_EQ(ship.x, 153);
}

TEST_F(Ship, HoldingFireShootsOncePerFortySixTicks) {
  // The preset lets the very first call fire. With shots 46 frames apart a fourth would fall on
  // frame 139, beyond the 100 run here.
  controls.fireAccumulator = 46;
  for (int i = 0; i < 100; ++i) steerShip(&ship, fire());
  EXPECT_EQ(play.bulletsFired, 3);  // frames 1, 47 and 93
  EXPECT_EQ(shots().size(), 3u);
  EXPECT_EQ(actors.liveShots, 3);
}

TEST_F(Ship, FireAfterALongPauseIsImmediate) {
  for (int i = 0; i < 300; ++i) steerShip(&ship, ShipControls{});
  steerShip(&ship, fire());
  EXPECT_EQ(play.bulletsFired, 1);
}

TEST_F(Ship, ShotStartsAboveTheShip) {
  controls.fireAccumulator = 46;
  int16_t x = ship.x, y = ship.y;
  steerShip(&ship, fire());
  auto s = shots();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]->x, x + 10);
  EXPECT_EQ(s[0]->y, y - 20);
  EXPECT_EQ(s[0]->dy, -6);
  EXPECT_EQ(s[0]->sprite, images.explosionAImages[6]);
}

TEST_F(Ship, JoystickFireIsButtonOneAlone) {
  // Buttons value 3 includes button one and still must not fire, so the reading is compared as a
  // whole and not masked.
  for (auto [buttons, fires] : {std::pair{1, true}, std::pair{2, false}, std::pair{3, false}}) {
    play.bulletsFired = 0;
    controls.fireAccumulator = 46;
    steerShip(&ship, stick(128, 128, buttons));
    EXPECT_EQ(play.bulletsFired, fires ? 1 : 0) << "buttons " << buttons;
  }
  // A stale reading does not fire once the joystick is off.
  controls.fireAccumulator = 46;
  play.bulletsFired = 0;
  controls.joyLastButtons = 1;
  steerShip(&ship, ShipControls{});
  EXPECT_EQ(play.bulletsFired, 0);
}

TEST_F(Ship, TenLiveShotsStillCountAsFired) {
  actors.liveShots = kMaxShots;
  fireShot();
  EXPECT_EQ(play.bulletsFired, 1);
  EXPECT_TRUE(shots().empty());
  // No shots stand behind this count, so it is put back before the fixture is torn down.
  actors.liveShots = 0;
}

TEST_F(Ship, WaveClockAdvancesOncePerThreeTicksAtMostOnceAFrame) {
  for (int i = 0; i < 9; ++i) steerShip(&ship, ShipControls{});
  EXPECT_EQ(play.waveClock, 3);
  // 50 ticks would be worth 16 steps, yet each of the four calls advances the clock by one, from 3
  // to 7.
  playClock.elapsedTicks = 50;
  for (int i = 0; i < 4; ++i) steerShip(&ship, ShipControls{});
  EXPECT_EQ(play.waveClock, 7);
}

TEST_F(Ship, WaveClockRunsTheLevelsScript) {
  play.waveClock = 149;  // level 1 spawns a kind-4 enemy at clock 150
  for (int i = 0; i < 3; ++i) steerShip(&ship, ShipControls{});
  ASSERT_NE(actors.actorHead, nullptr);
  EXPECT_EQ(actors.actorHead->x, 26);
}

TEST_F(Ship, DriftsUpAndScrollsEveryFiveTicks) {
  int16_t y = ship.y;
  int16_t fine = view.fineY;
  for (int i = 0; i < 4; ++i) steerShip(&ship, ShipControls{});
  EXPECT_EQ(ship.y, y);
  // The fifth call moves ship and view up by the same pixel, so the ship keeps its place on the
  // screen.
  steerShip(&ship, ShipControls{});
  EXPECT_EQ(ship.y, y - 1);
  EXPECT_EQ(ship.dy, -1);
  EXPECT_EQ(view.fineY, fine - 1);
}

// With pageRow and fineY both 0 there is nothing left to scroll, and the drift must not take the
// view below zero.
TEST_F(Ship, AtTheMapTopOnlyTheShipDrifts) {
  view.pageRow = 0;
  view.fineY = 0;
  ship.y = 150;
  for (int i = 0; i < 5; ++i) steerShip(&ship, ShipControls{});
  EXPECT_EQ(ship.y, 149);
  EXPECT_EQ(view.fineY, 0);
  EXPECT_EQ(view.pageRow, 0);
}

class Shots : public Ship {
 protected:
  // Entered in the enemy table by hand and never linked into the list, so it does not think and
  // only shots change it. Tests that enter it set enemyCount back to 0 before they end.
  Actor target{};
  // Fires through steerShip so that the shot is set up as in play, then moves it. Clearing
  // liveShots and presetting the accumulator keep the shot limit and the firing interval from
  // withholding it.
  Actor* shotAt(int16_t x, int16_t y) {
    actors.liveShots = 0;
    controls.fireAccumulator = 46;
    steerShip(&ship, fire());
    Actor* s = actors.actorTail;
    s->x = x;
    s->y = y;
    return s;
  }
};

// Target sprite 16 x 16 at (100, 1700): the shot's point must lie strictly
// inside x 100..116 and y 1684..1705.
TEST_F(Shots, HitBoxIsOpenOnAllSides) {
  target.x = 100;
  target.y = 1700;
  target.sprite = &pool[0];
  struct Case {
    int16_t x, y;
    bool hits;
  };
  const Case cases[] = {{100, 1690, false}, {101, 1690, true}, {115, 1690, true},
                        {116, 1690, false}, {108, 1704, true}, {108, 1705, false},
                        {108, 1685, true},  {108, 1684, false}};
  for (const Case& c : cases) {
    actors.enemyTable[0] = &target;
    actors.enemyCount = 1;
    target.hitPoints = 1;
    Actor* s = shotAt(c.x, c.y);
    // A new shot does not move on its first think call, so the point tested is exactly the one
    // given.
    think(s);
    EXPECT_EQ(target.hitPoints, c.hits ? 0 : 1) << c.x << "," << c.y;
    EXPECT_EQ(s->think == dieShot, c.hits);
  }
  actors.enemyCount = 0;
}

TEST_F(Shots, NothingIsHitAboveThePageTop) {
  target.x = 100;
  target.y = kPageTop + 4;
  target.sprite = &pool[0];
  target.hitPoints = 1;
  actors.enemyTable[0] = &target;
  actors.enemyCount = 1;
  // Both shots lie within the target's box, 4 and 3 pixels above its y, so only the page top rule
  // can tell them apart.
  think(shotAt(108, kPageTop));
  EXPECT_EQ(target.hitPoints, 1);
  think(shotAt(108, kPageTop + 1));
  EXPECT_EQ(target.hitPoints, 0);
  actors.enemyCount = 0;
}

TEST_F(Shots, OneShotDamagesEveryOverlappingTarget) {
  Actor other{};
  target.x = other.x = 100;
  target.y = other.y = kPageTop + 100;
  target.sprite = other.sprite = &pool[0];
  target.hitPoints = other.hitPoints = 2;
  actors.enemyTable[0] = &target;
  actors.enemyTable[1] = &other;
  actors.enemyCount = 2;
  // The search goes on after the first hit: one shot takes a point from both targets.
  think(shotAt(108, kPageTop + 95));
  EXPECT_EQ(target.hitPoints, 1);
  EXPECT_EQ(other.hitPoints, 1);
  actors.enemyCount = 0;
}

TEST_F(Shots, OpensOnlyClosedBonusObjects) {
  spawnBonus(100, 1);
  Actor* b = actors.actorTail;
  b->y = kPageTop + 100;
  Actor* s = shotAt(108, kPageTop + 95);
  think(s);
  EXPECT_EQ(b->frame, 7);
  EXPECT_EQ(s->think, dieShot);
  Actor* t = shotAt(108, kPageTop + 95);
  think(t);
  EXPECT_EQ(t->think, shotThink) << "passes through an open object";
  EXPECT_EQ(b->frame, 7);
}

TEST_F(Shots, LeavingThePageCountsAMiss) {
  struct Case {
    int16_t yBelowPageTop;
    bool missed;
  };
  // A shot stays from 6 above the page top to 206 below it; one pixel further either way is a
  // miss.
  for (Case c : {Case{-6, false}, Case{-7, true}, Case{206, false}, Case{207, true}}) {
    play.bulletsMissed = 0;
    Actor* s = shotAt(50, static_cast<int16_t>(kPageTop + c.yBelowPageTop));
    think(s);
    EXPECT_EQ(play.bulletsMissed, c.missed ? 1 : 0) << c.yBelowPageTop;
    EXPECT_EQ(s->think == dieShot, c.missed);
  }
}

TEST_F(Shots, AShotStoppedByATargetIsNotAlsoAMiss) {
  target.x = 100;
  target.y = kPageTop + 210;
  target.sprite = &pool[0];
  target.hitPoints = 1;
  actors.enemyTable[0] = &target;
  actors.enemyCount = 1;
  // At 207 the shot is already past the page edge, but it is also 3 pixels above the target's y
  // and inside its box. The hit has to win, or one shot would count both ways.
  think(shotAt(108, kPageTop + 207));
  EXPECT_EQ(target.hitPoints, 0);
  EXPECT_EQ(play.bulletsMissed, 0);
  actors.enemyCount = 0;
}

TEST_F(Shots, MoveSixPixelsEveryOtherTickAndDieAfterOneMoreFrame) {
  Actor* s = shotAt(50, kPageTop + 100);
  think(s);
  EXPECT_EQ(s->y, kPageTop + 100);
  think(s);
  EXPECT_EQ(s->y, kPageTop + 94);
  // Ten above the page top is past the edge, so the next call switches to dieShot and the one
  // after it unlinks the shot and lowers liveShots.
  s->y = kPageTop - 10;
  think(s);
  EXPECT_TRUE(inList(s)) << "drawn once more before removal";
  think(s);
  EXPECT_FALSE(inList(s));
  EXPECT_EQ(actors.liveShots, 0);
}

}  // namespace
