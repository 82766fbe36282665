#pragma once
#include <cstdint>

#include "engine/actor.h"

namespace kelvo {

enum ExplosionType : int { kExplosionA = 0, kExplosionB = 1 };

// An explosion stands in the enemy table (so it stops shots) until its images
// have run; refused when the table is full.
void spawnExplosion(int16_t x, int16_t y, int type);
void explosionThinkA(Actor* a);
void explosionThinkB(Actor* a);

}  // namespace kelvo
