#pragma once
#include <cstdint>

#include "engine/actor.h"

namespace kelvo {

// Enemy craft of the three behaviour groups and their bullets.

inline constexpr int kMaxBullets = 30;

// Spawns kind `kind` of the current level's group (A for levels 1-3, B for 4,
// C for 5) just above the page; yShift places the side-entry kinds of groups B
// and C. Unknown kinds or levels spawn nothing.
void spawnEnemy(int16_t x, int16_t yShift, int kind);
// One enemy bullet below the enemy: type 0 and 1 straight down, 2 down-right,
// 3 down-left.
void spawnBullet(const Actor* enemy, int type);
void bulletThink(Actor* bullet);

// Number of kinds in the group that serves a level (0 for levels without one).
int enemyKindCount(int level);

}  // namespace kelvo
