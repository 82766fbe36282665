#pragma once
#include <array>
#include <cstdint>

namespace kelvo {

// The statistics screen shown when a level's wave clock runs out.

// One text of the screen at a position relative to the visible window.
struct StatLine {
  char text[28];
  int16_t x, y;
};
using StatScreen = std::array<StatLine, 10>;

// Fixed bonus for clearing level levelIndex + 1 (0 beyond the fifth).
int32_t levelBonusFor(int level);
// Text colour of that level's screen.
int levelEndColour(int level);
// The screen's texts in drawing order; totalScore already includes the bonus.
StatScreen levelEndScreen(int level, uint16_t fired, uint16_t missed, int32_t totalScore);
// Shows the statistics, adds the level bonus, waits for Space, resets the
// shot counts and sets levelCompleted (levels 1-4) or playState 2 (level 5).
void showLevelEnd();

}  // namespace kelvo
