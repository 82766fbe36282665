#include "engine/explosions.h"

#include "engine/tick_step.h"

namespace kelvo {

namespace {

// Images 0-2 show for at least 15 ticks each, then the last shown image for
// two frames before removal.
void explode(Actor* a, Sprite* const* images) {
  if (a->frame > 2) a->think = dieUnscored;
  a->timerA += playClock.elapsedTicks;
  if (a->timerA >= 15) {
    a->timerA = 0;
    a->sprite = images[a->frame + 1];
    a->frame += 1;
  }
}

}  // namespace

void explosionThinkA(Actor* a) {
  explode(a, images.explosionAImages);
}
void explosionThinkB(Actor* a) {
  explode(a, images.explosionBImages);
}

void spawnExplosion(int16_t x, int16_t y, int type) {
  if (actors.enemyCount >= kTableSize) return;
  Actor* a = newActor();
  if (a == nullptr) return;
  a->x = x;
  a->y = y;
  a->dx = a->dy = 0;
  a->frame = 0;
  a->timerA = 0;
  bool typeA = type == kExplosionA;
  a->sprite = typeA ? images.explosionAImages[0] : images.explosionBImages[0];
  a->think = typeA ? explosionThinkA : explosionThinkB;
  appendActor(a);
  addToEnemyTable(a);
}

}  // namespace kelvo
