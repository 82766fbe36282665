#include "engine/bonus.h"

#include <iterator>

#include "engine/collisions.h"
#include "engine/tick_step.h"
#include "engine/tile_map.h"
#include "engine/services.h"

namespace {

void extraLife() {
  lives += 1;
}
void bonusPoints() {
  addScore(kBonusPointsValue);
}
void invincibility() {
  invulnerable = true;
}

constexpr void (*kRewards[])() = {extraLife, bonusPoints, invincibility};

}  // namespace

void spawnBonus(int16_t x, int type) {
  if (type < 0 || type >= static_cast<int>(std::size(kRewards))) return;
  if (bonusCount >= kTableSize) return;
  Actor* a = newActor();
  if (a == nullptr) return;
  a->x = x;
  a->y = static_cast<int16_t>(pageTop() - 40);
  a->dx = a->dy = 0;
  a->frame = kBonusClosedFrame;
  a->variant = static_cast<int16_t>(type);
  a->timerA = 0;
  a->sprite = bannerImages[kBonusClosedFrame];
  a->think = bonusThink;
  appendActor(a);
  addToBonusTable(a);
}

void openBonus(Actor* a) {
  a->frame = static_cast<int16_t>(kBonusClosedFrame + 1 + a->variant);
}

void bonusThink(Actor* a) {
  a->sprite = bannerImages[a->frame];
  // The reward is given even to an invulnerable ship.
  if (a->frame > kBonusClosedFrame && touchesShip(a)) {
    playEffect(kEffectBonus);
    a->think = dieBonus;
    kRewards[a->variant]();
  }
  if (tickStep(a->timerA, 2)) a->y += a->dy;
}
