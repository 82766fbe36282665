#pragma once

#include "engine/actor.h"

namespace kelvo {

// The overlap test of an actor against the ship, whose box is narrowed by 3
// pixels on the left and bottom and 2 on top; touching edges count.
bool touchesShip(const Actor* a);
// Explosion at the ship, one life less, ship back to its start place and
// invulnerable. Callers test invulnerability first.
void shipHit();
// Adds points and asks for a new score panel image.
void addScore(int32_t points);

}  // namespace kelvo
