#include "level_art.h"

#include <engine/wave_scripts.h>

#include <algorithm>

#include "level_themes.h"

namespace kdisk {

// ---- the clock the map height is made for -----------------------------------------

int levelEndClock(int level) {
  const int l = std::clamp(level, 0, kelvo::kScriptedLevels - 1);
  // The last level ends once its clock is past the value, the others on it.
  const int pastIt = l == kelvo::kScriptedLevels - 1 ? 1 : 0;
  return kelvo::kLevelEndClock[l] + pastIt;
}

int levelRows(int endClock) {
  // The play clock runs at 8 x 1193182 / 65536 ticks a second; frames come at 70 Hz.
  // The wave clock steps when its accumulator passes 2, the scroll when its passes 4.
  const double tickRate = 8.0 * 1193182.0 / 65536.0;
  long long prevTicks = 0;
  int wave = 0, waveAcc = 0, scrollAcc = 0, scrolled = 0;
  for (long frame = 1; wave < endClock; ++frame) {
    long long ticks = static_cast<long long>(static_cast<double>(frame) / 70.0 * tickRate);
    int elapsed = static_cast<int>(ticks - prevTicks);
    prevTicks = ticks;
    if (elapsed == 0) elapsed = 1;
    waveAcc += elapsed;
    if (waveAcc > 2) waveAcc = 0, ++wave;
    scrollAcc += elapsed;
    if (scrollAcc > 4) scrollAcc = 0, ++scrolled;
  }
  // The view shows 200 rows and reaches the top about two seconds before the end.
  return (scrolled + 200 - 48) / 16;
}

LevelArt buildLevel(int level) {
  const int rows = levelRows(levelEndClock(level));
  switch (level) {
    case 1:
      return orbitLevel(rows);
    case 2:
      return asteroidsLevel(rows);
    case 3:
      return fleetLevel(rows);
    case 4:
      return mothershipLevel(rows);
    default:
      return homeworldLevel(rows);
  }
}

}  // namespace kdisk
