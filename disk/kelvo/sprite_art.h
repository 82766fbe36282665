#pragma once
#include <vector>

#include "canvas.h"

// Every sprite of the game, in the order the sprite sets are loaded.
namespace kdisk {

constexpr int kLevels = 5;

// Ship images, lives digits, HUD images, banners and bonus objects, explosion A and
// the shot, spares: the first 34 table positions, shared by every level.
std::vector<Image> commonSprites();
// The nine enemy images and the seven second enemy images of a level (0 to 4).
std::vector<Image> enemySprites(int level);
std::vector<Image> secondEnemySprites(int level);
std::vector<Image> bulletSprites();      // type 0 and type 1 images
std::vector<Image> explosionBSprites();  // five frames

Image playerShip();
// Closed bonus object (0) and the opened extra life, points and invincibility (1 to 3).
Image bonusObject(int state);

}  // namespace kdisk
