#pragma once
#include <cstdint>

// The statistics screen shown when a level's wave clock runs out.

// Fixed bonus for clearing level levelIndex + 1 (0 beyond the fifth).
int32_t levelBonusFor(int levelIndex);
// Shows the statistics, adds the level bonus, waits for Space, resets the
// shot counts and sets levelCompleted (levels 1-4) or playState 2 (level 5).
void showLevelEnd();
