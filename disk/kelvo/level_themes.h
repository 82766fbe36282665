#pragma once
#include "level_art.h"

// One builder per level, each for a map of the given number of rows.
namespace kdisk {

LevelArt homeworldLevel(int rows);
LevelArt orbitLevel(int rows);
LevelArt asteroidsLevel(int rows);
LevelArt fleetLevel(int rows);
LevelArt mothershipLevel(int rows);

}  // namespace kdisk
