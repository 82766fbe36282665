/*
 * Pays the bonus for a finished level and shows its statistics until Space is pressed.
 * levelEndScreen only builds the lines of text as data, and showLevelEnd draws them, waits and
 * then records how play goes on in levelCompleted or playState. runLevel calls it once the level's
 * end is reached and returns right after.
 */
#include "engine/level_end.h"

#include <gfxkit/gfx.h>
#include <vpc/keyboard.h>

#include <cstdio>

#include "engine/actor.h"
#include "engine/services.h"
#include "engine/tile_map.h"
#include "engine/wave_scripts.h"

namespace kelvo {

namespace {

constexpr std::array<int32_t, kScriptedLevels> kLevelBonus = {500, 1000, 1500, 2000, 3000};

StatLine line(const char* text, int x, int y) {
  StatLine l{};
  // Text longer than the field is cut and still ends in a terminator.
  std::snprintf(l.text, sizeof l.text, "%s", text);
  l.x = static_cast<int16_t>(x);
  l.y = static_cast<int16_t>(y);
  return l;
}

StatLine number(long value, int y) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%ld", value);
  return line(digits, 130, y);
}

}  // namespace

int32_t levelBonusFor(int level) {
  // Levels count from 0, so level 1 pays 1000; one outside the table pays nothing.
  if (level < 0 || level >= kScriptedLevels) return 0;
  return kLevelBonus[level];
}

int levelEndColour(int level) {
  return level == 1 ? 5 : 255;
}

StatScreen levelEndScreen(int level, uint16_t fired, uint16_t missed, int32_t totalScore) {
  char title[28];
  std::snprintf(title, sizeof title, "LEVEL %d COMPLETED", level + 1);
  return {
      line(title, 110, 10),
      line("Bullets fired:", 40, 50),
      number(fired, 50),
      line("Bullets Hit:", 40, 60),
      number(static_cast<long>(fired) - missed, 60),
      line("BONUS:", 40, 70),
      number(levelBonusFor(level), 70),
      line("Total score:", 40, 80),
      number(totalScore, 80),
      line("PRESS SPACE TO CONTINUE", 90, 180),
  };
}

void showLevelEnd() {
  const int level = play.levelIndex;
  play.levelBonus = static_cast<int16_t>(levelBonusFor(level));
  play.waveClock = 0;
  // Added before the lines are built, so the total shown already includes the bonus.
  play.score += play.levelBonus;

  clearScreen();
  gfx_set_colour(levelEndColour(level));
  for (const StatLine& l :
       levelEndScreen(level, play.bulletsFired, play.bulletsMissed, play.score)) {
    drawText(l.text, screenX(l.x), screenY(l.y));
  }

  // Space held through the level's end must not skip the screen at once.
  wait_ticks(10);
  // Levels 0 to 2 wait 20 ticks in all before Space is polled, later ones 10.
  if (level <= 2) wait_ticks(10);
  // A key poll alone never sleeps; waiting a tick between polls keeps the
  // screen from burning a core.
  while (kbd_is_down(vpc::kScanSpace) == 0) wait_ticks(1);

  // Cleared only after the screen has used them, so the next level counts from zero.
  play.bulletsFired = 0;
  play.bulletsMissed = 0;
  if (level < kScriptedLevels - 1) {
    play.levelCompleted = true;
    wait_ticks(10);
  } else {
    play.playState = 2;
  }
}

}  // namespace kelvo
