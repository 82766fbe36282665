/*
 * Tests actors against the ship and applies the results of a hit or of earned points. Boxes are in
 * world pixels with y growing downwards, and an actor's y marks its bottom edge.
 */
#include "engine/collisions.h"

#include "engine/explosions.h"
#include "engine/ship.h"
#include "engine/tile_map.h"

namespace kelvo {

namespace {

struct Box {
  int left, right, top, bottom;
};

Box boxOf(const Actor* a) {
  int left = a->x + a->sprite->xOffset;
  int bottom = a->y + a->sprite->yOffset;
  return {left, left + a->sprite->width, bottom - a->sprite->height, bottom};
}

}  // namespace

bool touchesShip(const Actor* a) {
  Box t = boxOf(a);
  Box s = boxOf(actors.playerShip);
  return !(s.right < t.left || s.left + 3 > t.right || s.bottom - 3 < t.top ||
           s.top + 2 > t.bottom);
}

void shipHit() {
  // Must come before the ship is moved, so the explosion appears where it was hit.
  spawnExplosion(actors.playerShip->x, actors.playerShip->y, kExplosionB);
  play.lives -= 1;
  actors.playerShip->x = kShipStartX;
  actors.playerShip->y = static_cast<int16_t>(pageTop() + kShipStartYBelowPageTop);
  play.invulnerable = true;
}

void addScore(int32_t points) {
  play.score += points;
  requestPanelRender();
}

}  // namespace kelvo
