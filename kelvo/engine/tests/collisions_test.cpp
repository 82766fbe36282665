/*
 * Checks what happens when the ship meets other actors: the overlap test, the loss of a life, the
 * explosion that follows, and the bonus objects from spawning to reward. The tests set up global
 * state, call a rule or an actor's think routine directly, and then read the counters, tables and
 * list. Bonus objects go through a fixed order: spawned closed, opened, rewarded on one think and
 * removed on the next.
 */
#include "engine/collisions.h"

#include <gtest/gtest.h>

#include "engine/bonus.h"
#include "engine/explosions.h"
#include "rules_fixture.h"

using namespace kelvo;

namespace {

class Collisions : public PlayTest {};

// The ship's sprite is 24 x 20 at (100, 200): left 100, right 124, top 180,
// bottom 200. The other actor's sprite is 16 x 16.
TEST_F(Collisions, TouchesShipEdges) {
  struct Case {
    int16_t x, y;
    bool touches;
    const char* what;
  };
  // Each edge is tested by two positions one pixel apart, which fixes the exact limit. With these
  // sizes the actor touches for x from 87 to 124 and y from 182 to 213.
  const Case cases[] = {
      {124, 190, true, "ship's right edge on the actor's left edge"},
      {125, 190, false, "one pixel right of the ship"},
      {87, 190, true, "actor's right edge 3 inside the ship's left"},
      {86, 190, false, "only 2 pixels of overlap on the ship's left"},
      {110, 182, true, "actor's bottom 2 below the ship's top"},
      {110, 181, false, "only 1 pixel below the ship's top"},
      {110, 213, true, "actor's top 3 above the ship's bottom"},
      {110, 214, false, "only 2 pixels above the ship's bottom"},
      {110, 195, true, "inside"},
  };
  ship.x = 100;
  ship.y = 200;
  for (const Case& c : cases) {
    Actor a{};
    a.x = c.x;
    a.y = c.y;
    a.sprite = &pool[0];
    EXPECT_EQ(touchesShip(&a), c.touches) << c.what;
  }
}

TEST_F(Collisions, SpriteOffsetsMoveTheBox) {
  // A copy, so the offset does not reach other users of the pool's sprite.
  Sprite shifted = pool[0];
  shifted.xOffset = 10;
  Actor a{};
  a.x = 115;  // drawn from 125: clear of the ship
  a.y = 190;
  a.sprite = &shifted;
  ship.x = 100;
  ship.y = 200;
  EXPECT_FALSE(touchesShip(&a));
  shifted.xOffset = 9;
  EXPECT_TRUE(touchesShip(&a));
}

TEST_F(Collisions, ShipHitExplodesLosesALifeAndResets) {
  ship.x = 50;
  ship.y = kPageTop + 120;
  shipHit();
  EXPECT_EQ(play.lives, 4);
  EXPECT_TRUE(play.invulnerable);
  EXPECT_EQ(ship.x, 132);
  EXPECT_EQ(ship.y, kPageTop + 200);
  ASSERT_NE(actors.actorTail, nullptr);
  // The explosion stands where the ship was hit, so it has to take the position before the ship is
  // moved back.
  EXPECT_EQ(actors.actorTail->x, 50);
  EXPECT_EQ(actors.actorTail->y, kPageTop + 120);
  EXPECT_EQ(actors.actorTail->sprite, images.explosionBImages[0]);
  EXPECT_EQ(actors.enemyTable[0], actors.actorTail);
}

TEST_F(Collisions, ExplosionShowsItsImagesThenLeavesTheTable) {
  for (int type : {kExplosionA, kExplosionB}) {
    Sprite* const* shownSet =
        type == kExplosionA ? images.explosionAImages : images.explosionBImages;
    spawnExplosion(10, 20, type);
    Actor* e = actors.actorTail;
    std::vector<int> shown;  // the image after each frame
    int frames = 0;
    // The limit of 100 ends the loop if the explosion never leaves the list.
    while (inList(e) && frames < 100) {
      e->think(e);
      ++frames;
      if (inList(e)) {
        for (int i = 0; i < 5; ++i)
          if (e->sprite == shownSet[i]) shown.push_back(i);
      }
    }
    // At one tick a frame, the image changes on calls 15, 30 and 45. Call 46 sees frame 3 and only
    // switches think to dieUnscored, and call 47 removes the actor, so 46 frames show an image.
    EXPECT_EQ(frames, 47);
    ASSERT_EQ(shown.size(), 46u);
    EXPECT_EQ(shown[13], 0);
    EXPECT_EQ(shown[14], 1);
    EXPECT_EQ(shown[29], 2);
    EXPECT_EQ(shown[44], 3);
    EXPECT_EQ(shown[45], 3);
    EXPECT_EQ(actors.enemyCount, 0);
  }
}

TEST_F(Collisions, ExplosionsAreRefusedWhenTheTableIsFull) {
  // Only the count is raised; spawnExplosion tests it before it creates an actor.
  actors.enemyCount = kTableSize;
  spawnExplosion(10, 20, kExplosionB);
  EXPECT_EQ(actors.actorHead, nullptr);
  actors.enemyCount = 0;
}

class Bonus : public PlayTest {
 protected:
  Actor* spawnAtShip(int type) {
    spawnBonus(ship.x, type);
    Actor* b = actors.actorTail;
    // spawnBonus takes only an x and places the object above the page, so it is moved down onto
    // the ship.
    b->y = ship.y;
    return b;
  }
};

TEST_F(Bonus, SpawnsClosedAboveThePage) {
  spawnBonus(77, kBonusPoints);
  Actor* b = actors.actorTail;
  EXPECT_EQ(b->x, 77);
  EXPECT_EQ(b->y, kPageTop - 40);
  EXPECT_EQ(b->frame, 5);
  EXPECT_EQ(b->variant, kBonusPoints);
  // Images 0 to 4 of this set are the level banners; 5 is the closed object and 6 + type the
  // opened one.
  EXPECT_EQ(b->sprite, images.bannerImages[5]);
  EXPECT_EQ(actors.bonusTable[0], b);
  EXPECT_EQ(actors.enemyCount, 0);
}

TEST_F(Bonus, ClosedObjectsGiveNothing) {
  Actor* b = spawnAtShip(kBonusLife);
  think(b, 10);
  EXPECT_EQ(play.lives, 5);
  EXPECT_TRUE(inList(b));
}

TEST_F(Bonus, OpenedObjectsRewardTheShipOnce) {
  struct Case {
    int type;
    int16_t lives;
    int32_t score;
    bool invulnerable;
  };
  for (Case c : {Case{kBonusLife, 6, 0, false}, Case{kBonusPoints, 5, 500, false},
                 Case{kBonusInvincible, 5, 0, true}}) {
    SCOPED_TRACE(c.type);
    play.lives = 5;
    play.score = 0;
    play.invulnerable = false;
    // Cleared so that renderScorePanel can only be found here if this reward asked for it.
    panel.think = nullptr;
    Actor* b = spawnAtShip(c.type);
    openBonus(b);
    EXPECT_EQ(b->frame, 6 + c.type);
    think(b);
    EXPECT_EQ(b->sprite, images.bannerImages[6 + c.type]);
    EXPECT_EQ(b->think, dieBonus);
    EXPECT_EQ(play.lives, c.lives);
    EXPECT_EQ(play.score, c.score);
    EXPECT_EQ(play.invulnerable, c.invulnerable);
    if (c.score) {
      EXPECT_EQ(panel.think, renderScorePanel);
    }
    think(b);
    EXPECT_FALSE(inList(b));
    EXPECT_EQ(actors.bonusCount, 0);
    // The second think only removes the object; the reward is not given again.
    EXPECT_EQ(play.lives, c.lives);
  }
}

TEST_F(Bonus, TwoObjectsInOneFrameBothReward) {
  play.lives = 9;
  Actor* a = spawnAtShip(kBonusLife);
  Actor* b = spawnAtShip(kBonusLife);
  openBonus(a);
  openBonus(b);
  thinkAll();
  // Lives go past 9 here, although the lives digit stays at its ninth image from there on.
  EXPECT_EQ(play.lives, 11);
}

TEST_F(Bonus, InvincibilityWhileBlinkingKeepsTheCount) {
  play.invulnerable = true;
  play.blinkCount = 100;
  Actor* b = spawnAtShip(kBonusInvincible);
  openBonus(b);
  think(b);
  EXPECT_TRUE(play.invulnerable);
  // drawActor ends the blink at 180, so a second bonus does not restart a count that has reached
  // 100.
  EXPECT_EQ(play.blinkCount, 100);
}

TEST_F(Bonus, ObjectsKeepTheirWorldPlace) {
  spawnBonus(100, kBonusLife);
  Actor* b = actors.actorTail;
  think(b, 30);
  EXPECT_EQ(b->y, kPageTop - 40);
  EXPECT_EQ(b->x, 100);
}

TEST_F(Bonus, FullTableAndUnknownTypesSpawnNothing) {
  actors.bonusCount = kTableSize;
  spawnBonus(100, kBonusLife);
  // Back to 0, so that the next two calls are refused for their type and not for a full table.
  actors.bonusCount = 0;
  spawnBonus(100, 3);
  spawnBonus(100, -1);
  EXPECT_EQ(actors.actorHead, nullptr);
}

}  // namespace
