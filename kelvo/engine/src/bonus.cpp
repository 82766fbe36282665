/*
 * Creates closed bonus objects, opens them when shot and pays the reward when the ship touches an
 * open one. The variant set at the spawn selects both the opened picture and the reward.
 */
#include "engine/bonus.h"

#include <iterator>

#include "engine/collisions.h"
#include "engine/services.h"
#include "engine/tick_step.h"
#include "engine/tile_map.h"

namespace kelvo {

namespace {

void extraLife() {
  play.lives += 1;
}
void bonusPoints() {
  addScore(kBonusPointsValue);
}
void invincibility() {
  play.invulnerable = true;
}

// Indexed by BonusType, so the order must follow that enum; the size also bounds the types
// spawnBonus accepts.
constexpr void (*kRewards[])() = {extraLife, bonusPoints, invincibility};

}  // namespace

void spawnBonus(int16_t x, int type) {
  if (type < 0 || type >= static_cast<int>(std::size(kRewards))) return;
  // Tested before allocating, so addToBonusTable below has room.
  if (actors.bonusCount >= kTableSize) return;
  Actor* a = newActor();
  if (a == nullptr) return;
  a->x = x;
  a->y = static_cast<int16_t>(pageTop() - 40);
  a->dx = a->dy = 0;
  a->frame = kBonusClosedFrame;
  a->variant = static_cast<int16_t>(type);
  a->timerA = 0;
  a->sprite = images.bannerImages[kBonusClosedFrame];
  a->think = bonusThink;
  appendActor(a);
  addToBonusTable(a);
}

void openBonus(Actor* a) {
  // Type 2 gives frame 5 + 1 + 2 = 8.
  a->frame = static_cast<int16_t>(kBonusClosedFrame + 1 + a->variant);
}

void bonusThink(Actor* a) {
  a->sprite = images.bannerImages[a->frame];
  // The reward is given even to an invulnerable ship.
  if (a->frame > kBonusClosedFrame && touchesShip(a)) {
    playEffect(kEffectBonus);
    // Replacing the think routine keeps the reward from being paid again.
    a->think = dieBonus;
    kRewards[a->variant]();
  }
  if (tickStep(a->timerA, 2)) a->y += a->dy;
}

}  // namespace kelvo
