/*
 * Ends a level: it looks up the bonus, draws the shot statistics and the new score, then blocks
 * until Space is down. Only then are the shot counts cleared, since the screen is drawn from them.
 * Control returns to the play loop through a flag: levelCompleted after the first four levels,
 * playState after the last.
 */
#include "engine/level_end.h"

#include <array>
#include <cstdio>

#include "engine/actor.h"
#include "engine/wave_scripts.h"
#include "front/gfx.h"
#include "front/startup.h"
#include "front/text.h"

namespace {

constexpr std::array<int32_t, kScriptedLevels> kLevelBonus = {500, 1000, 1500, 2000, 3000};
constexpr int kScanSpace = 57;

void drawAt(const char* text, int x, int y) {
  drawText(text, screenX(x), screenY(y));
}

void drawNumberLine(const char* label, long value, int y) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%ld", value);
  drawAt(label, 40, y);
  drawAt(digits, 130, y);
}

}  // namespace

int32_t levelBonusFor(int level) {
  if (level < 0 || level >= kScriptedLevels) return 0;
  return kLevelBonus[level];
}

void showLevelEnd() {
  const int level = levelIndex;
  levelBonus = static_cast<int16_t>(levelBonusFor(level));
  // Back to zero so that the next level's script runs from its first clock values.
  waveClock = 0;

  clearScreen();
  gfx_set_colour(level == 1 ? 5 : 255);
  char title[32];
  std::snprintf(title, sizeof title, "LEVEL %d COMPLETED", level + 1);
  drawAt(title, 110, 10);
  drawNumberLine("Bullets fired:", bulletsFired, 50);
  // Hits are derived rather than counted: 20 fired and 6 missed show 14.
  drawNumberLine("Bullets Hit:", static_cast<long>(bulletsFired) - bulletsMissed, 60);
  drawNumberLine("BONUS:", levelBonus, 70);
  // Added before the total is drawn, so that line already includes the bonus.
  score += levelBonus;
  drawNumberLine("Total score:", score, 80);
  drawAt("PRESS SPACE TO CONTINUE", 90, 180);

  // Space held through the level's end must not skip the screen at once.
  wait_ticks(10);
  if (level <= 2) wait_ticks(10);
  // The key poll idles inside the platform, so this loop does not spin a core.
  while (kbd_is_down(kScanSpace) == 0) {
  }

  bulletsFired = 0;
  bulletsMissed = 0;
  if (level < kScriptedLevels - 1) {
    levelCompleted = true;
    wait_ticks(10);
  } else {
    playState = 2;
  }
}
