#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace kelvo {

// The five levels' wave scripts: what happens at which wave clock value.

enum class WaveOp : uint8_t { enemy, sideEnemy, bonus, bannerLeaves };

struct WaveAction {
  int16_t clock;
  WaveOp op;
  int8_t kind;  // enemy kind or bonus type
  int16_t arg;  // x, or the y shift of a side-entry kind
};

inline constexpr int kScriptedLevels = 5;

// The wave clock value that ends each level. Levels 1-4 end on the exact
// value (the clock rises by one a step); level 5 ends once the clock is past
// it.
inline constexpr std::array<int16_t, kScriptedLevels> kLevelEndClock = {2600, 4635, 5460, 6900,
                                                                        7400};

// A level's script in clock order; empty for levels without one.
std::span<const WaveAction> levelScript(int level);
// Performs, in order, the entries of the level at that clock value.
void performWaveActions(int level, int16_t clock);
// The wave clock value that ends the level; levels without a script never end.
bool levelEndReached(int level, int16_t clock);

}  // namespace kelvo
