#include "engine/collisions.h"

#include "engine/explosions.h"
#include "engine/ship.h"
#include "engine/tile_map.h"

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
  Box s = boxOf(playerShip);
  return !(s.right < t.left || s.left + 3 > t.right || s.bottom - 3 < t.top ||
           s.top + 2 > t.bottom);
}

void shipHit() {
  spawnExplosion(playerShip->x, playerShip->y, kExplosionB);
  lives -= 1;
  playerShip->x = kShipStartX;
  playerShip->y = static_cast<int16_t>(pageTop() + kShipStartYBelowPageTop);
  invulnerable = true;
}

void addScore(int32_t points) {
  score += points;
  requestPanelRender();
}
